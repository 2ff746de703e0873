// The screen manager: start-up behind the loading bar, templates that fail to load, the menu
// changes' side effects, the back key, and the reward announcements.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/resources/Resources.h"
#include "game/FoundationSupport.h"
#include "game/content/ui/CanvasScreens.h"
#include "game/core/GameBootstrap.h"
#include "game/services/SDKController.h"
#include "game/FlowFixture.h"
#include "game/ui/UIGameplayMenu.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIHomePopups.h"
#include "game/ui/UILoading.h"
#include "game/ui/UISettings.h"

using namespace flowtest;

namespace {

const char* const kScreens[] = {"Home",   "Matchmaking", "Gameplay", "Result", "Settings",          "GyroMenu",
                                "Rewards", "Leave",      "Pause",    "RateUs", "InGameNotification"};

// A game with nothing but the home screen's template, and the manager's reward hooks counted.
struct BareGame {
    int refreshes = 0;
    std::vector<std::pair<std::string, int>> announced;
    std::unique_ptr<GameBootstrap> game;

    BareGame() {
        GameBootstrap::Options o;
        o.seed = 3;
        o.lang = "en";
        o.buildScene = [this](GameBootstrap& b) {
            b.engine().Service<eng::Resources>()->Register("Prefabs/UI/Home", ScreenTemplates::BuildHome);
            UIManager* ui = BuildScreenCanvas(*b.gameManager());
            ui->progression.refreshRewarded = [this](bool, bool) -> eng::Sequence {
                ++refreshes;
                co_return;
            };
            ui->progression.showNotification = [this](const std::string& id, int state) {
                announced.emplace_back(id, state);
            };
        };
        game = std::make_unique<GameBootstrap>(o);
    }
    UIManager& ui() { return *UIManager::Instance(); }
};

}  // namespace

class ScreenManager : public GameFixture {};

TEST_F(ScreenManager, StartUpLoadsEveryScreenInactiveFillsTheBarAndEntersHome) {
    Start();
    UIManager& u = ui();
    EXPECT_EQ(u.currentState, MENU_STATE::HOME);
    EXPECT_TRUE(u.isInitDone());
    EXPECT_FLOAT_EQ(u.loading->fillAmount(), 1.0f);  // eleven raises of 0.1, the last ones stopped at 1
    EXPECT_FALSE(u.loading->gameObject()->activeSelf());
    eng::GameObject* loaded[] = {u.home,   u.matchmaking, u.gameplay, u.result, u.settings,          u.gyroMenu,
                                 u.rewards, u.leave,      u.pause,    u.rateUs, u.inGameNotification};
    auto* resources = engine().Service<eng::Resources>();
    for (size_t i = 0; i < std::size(kScreens); ++i) {
        SCOPED_TRACE(kScreens[i]);
        const bool present = resources->Has(std::string("Prefabs/UI/") + kScreens[i]);
        EXPECT_EQ(loaded[i] != nullptr, present);
        if (!loaded[i]) continue;
        EXPECT_EQ(loaded[i]->transform().parent(), u.canvas);
        // The in-game banner may already be announcing a reward found by the start-up's refresh.
        if (loaded[i] != u.inGameNotification) EXPECT_EQ(loaded[i]->activeSelf(), loaded[i] == u.home);
    }
    EXPECT_NE(u.uiHome, nullptr);
    EXPECT_NE(u.uiMatchmaking, nullptr);
    EXPECT_NE(u.uiGameplay, nullptr);
    EXPECT_NE(u.uiResult, nullptr);
}

TEST(ScreenManagerStartUp, AMissingTemplateIsLoggedAndTheGameGoesOnWithoutThatScreen) {
    CapturedLog log;
    BareGame bare;
    ASSERT_TRUE(bare.game->RunUntilStarted());
    UIManager& ui = bare.ui();
    EXPECT_EQ(ui.currentState, MENU_STATE::HOME);
    EXPECT_NE(ui.uiHome, nullptr);
    EXPECT_EQ(ui.matchmaking, nullptr);
    EXPECT_EQ(ui.uiResult, nullptr);
    const auto warnings = log.Of(eng::Log::Level::Warning);
    for (const char* name : kScreens) {
        const std::string line = std::string("This Path: Prefabs/UI/") + name + " may not be found, therefore return null";
        const bool logged = std::find(warnings.begin(), warnings.end(), line) != warnings.end();
        EXPECT_EQ(logged, std::string(name) != "Home") << name;
    }
    // Every change to a screen that is not there skips it, and the state is still recorded.
    for (MENU_STATE s : {MENU_STATE::MATCHMAKING, MENU_STATE::GAMEPLAY, MENU_STATE::RESULT, MENU_STATE::PAUSE,
                         MENU_STATE::SETTINGS, MENU_STATE::GYROMENU, MENU_STATE::REWARD, MENU_STATE::LEAVE,
                         MENU_STATE::RATEUS, MENU_STATE::HOME}) {
        ui.ChangeMenu(s, true, true);
        bare.game->engine().RunFrames(3);
        EXPECT_EQ(ui.currentState, s);
    }
    // A value outside the table is recorded like NONE.
    ui.ChangeMenu(static_cast<MENU_STATE>(42));
    EXPECT_EQ(static_cast<int>(ui.currentState), 42);
}

TEST(ScreenManagerStartUp, HomeRefreshesTheRewardsOnEveryChangeToItAndAnnouncementsComeOncePerId) {
    BareGame bare;
    ASSERT_TRUE(bare.game->RunUntilStarted());
    UIManager& ui = bare.ui();
    // Twice from the start-up, once for its change to HOME.
    EXPECT_EQ(bare.refreshes, 3);
    ui.ChangeMenu(MENU_STATE::HOME);
    EXPECT_EQ(bare.refreshes, 4);  // HOME while in HOME runs the whole work again

    eng::Engine& engine = bare.game->engine();
    ui.RewardNotif("AC001", true, 1);
    ui.RewardNotif("AC001", true, 1);  // the same id again
    ui.RewardNotif("", true, 0);       // never announced
    ui.RewardNotif("DQ002", false, 0); // noted without a banner...
    ui.RewardNotif("DQ002", true, 0);  // ...so never announced later
    ui.RewardNotif("DQ003", true, 0);
    // One queued sequence starts per frame.
    engine.RunFrame();
    EXPECT_EQ(ui.notificationShowed, (std::vector<std::string>{"AC001"}));
    engine.RunFrames(10);
    EXPECT_EQ(ui.notificationShowed, (std::vector<std::string>{"AC001", "DQ002", "DQ003"}));
    EXPECT_EQ(bare.announced, (std::vector<std::pair<std::string, int>>{{"AC001", 1}, {"DQ003", 0}}));
    EXPECT_TRUE(ui.notificationQueue.empty());
}

TEST(ScreenManagerStartUp, OnceDestroyedALateCallerGetsNoFreshManager) {
    BareGame bare;
    ASSERT_TRUE(bare.game->RunUntilStarted());
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    eng::Destroy(ui->gameObject());
    bare.game->engine().RunFrame();
    EXPECT_TRUE(UIManager::applicationIsQuitting());
    EXPECT_EQ(UIManager::Instance(), nullptr);
    EXPECT_EQ(eng::FindObjectOfType<UIManager>(true), nullptr);  // no "(singleton) UIManager" either
}

TEST_F(ScreenManager, TheBackKeyFollowsTheMenuStateTable) {
    Start();
    // At home the back key first closes a moment on screen (the first start's login day).
    UIHomePopups* popups = ui().uiHome->popups;
    ASSERT_TRUE(engine().RunUntil([&] { return popups->showing(); }, 300));
    PressBack();
    EXPECT_FALSE(popups->showing());
    EXPECT_EQ(ui().currentState, MENU_STATE::HOME);
    struct Case {
        MENU_STATE from;
        MENU_STATE to;
        double after;  // seconds until the change shows
    };
    const Case cases[] = {
        {MENU_STATE::HOME, MENU_STATE::LEAVE, 0.0},     {MENU_STATE::LEAVE, MENU_STATE::HOME, 0.0},
        {MENU_STATE::GYROMENU, MENU_STATE::HOME, 0.0},  {MENU_STATE::REWARD, MENU_STATE::HOME, 0.0},
        {MENU_STATE::SETTINGS, MENU_STATE::HOME, 1.0},  {MENU_STATE::GAMEPLAY, MENU_STATE::PAUSE, 0.0},
        {MENU_STATE::PAUSE, MENU_STATE::GAMEPLAY, 0.0}, {MENU_STATE::MATCHMAKING, MENU_STATE::MATCHMAKING, 0.0},
        {MENU_STATE::RESULT, MENU_STATE::RESULT, 0.0},  {MENU_STATE::NONE, MENU_STATE::NONE, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        // Into the state as the manager's own table does it, without starting a match.
        ui().currentState = c.from;
        if (c.from == MENU_STATE::SETTINGS) ui().ChangeMenu(MENU_STATE::SETTINGS);
        RunSeconds(0.6);
        PressBack();
        if (c.after > 0.0) {
            EXPECT_EQ(ui().currentState, c.from);  // the closing sequence runs first
            RunSeconds(c.after + 0.1);
        }
        EXPECT_EQ(ui().currentState, c.to);
        RunSeconds(1.2);  // a closing dialog's own follow-up (the leave dialog's No) comes 0.5 s later
    }
}

TEST_F(ScreenManager, TheBannerShowsOnlyDuringTheFightAndEveryChangeRestoresTheTimeScale) {
    Start();
    AdsManager* ads = SDKController::Instance()->adsManager.Get();
    ASSERT_NE(ads, nullptr);
    PlayToFight();
    ASSERT_TRUE(RunUntil([&] { return ads->bannerView && ads->bannerView->IsVisible(); }, 10)) << "no banner in the fight";
    ui().ChangeMenu(MENU_STATE::PAUSE);
    EXPECT_FALSE(ads->bannerView->IsVisible());
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.0f);
    ui().ChangeMenu(MENU_STATE::GAMEPLAY);
    EXPECT_TRUE(ads->bannerView->IsVisible());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    eng::Time::SetTimeScale(0.5f);
    ui().ChangeMenu(MENU_STATE::SETTINGS);
    EXPECT_FALSE(ads->bannerView->IsVisible());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(ScreenManager, DialogsAreDrawnInFrontOfTheScreensTheyCover) {
    Start();
    eng::Transform* canvas = ui().canvas;
    ui().ChangeMenu(MENU_STATE::LEAVE);
    EXPECT_EQ(ui().home->transform().GetSiblingIndex(), 0);
    ui().ChangeMenu(MENU_STATE::RATEUS);
    EXPECT_EQ(ui().rateUs->transform().GetSiblingIndex(), static_cast<int>(canvas->childCount()) - 1);
    ui().HideRateUs();
    EXPECT_FALSE(ui().rateUs->activeSelf());
    EXPECT_EQ(ui().currentState, MENU_STATE::RATEUS);  // until the next change
}
