// What the player is told, in the real game in a (hidden) window, pressed through the window's
// events: the popup of the login day claimed at the first start, the level-up moment (which waits
// for other dialogs), the steering hint of the first match, the joystick while dragging,
// and the in-game banner clear of every header. With GYRO_TEST_SHOTS=DIR the frames are saved.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiSystem.h"
#include "game/app/GameSession.h"
#include "game/battle/MatchState.h"
#include "game/data/DatabaseManager.h"
#include "game/data/ProfileProperties.h"
#include "game/progression/InGameNotification.h"
#include "game/progression/UIGyroMenu.h"
#include "game/progression/UIReward.h"
#include "game/ui/UIControlsHint.h"
#include "game/ui/UIGameplayMenu.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIHomePopups.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPause.h"
#include "tests/render/WindowSupport.h"

namespace {

using MENU_STATE = UIManager::MENU_STATE;

bool Up(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
bool Up(const eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

class Feedback : public ::testing::Test, protected GameInWindow {
protected:
    void SetUp() override {
        GYRO_START_WINDOW_GAME_OR_SKIP(EnglishGame(9));
        ui = game->ui();
        ASSERT_TRUE(UntilHome());
        popups = ui->uiHome->popups;
        ASSERT_TRUE(popups);
    }
    void TearDown() override { Close(); }
    glm::ivec2 WindowPoint(glm::vec2 pixels) { return window_events::PointOfPixels(*app, pixels); }
    // A press, move or release at a point in drawing pixels, and a frame.
    void Mouse(Uint32 type, glm::vec2 pixels) {
        window_events::Mouse(*app, type, WindowPoint(pixels));
        Frame();
    }
    static eng::UiRect Rect(const eng::Component* c) { return c->GetComponent<eng::RectTransform>()->ScreenRect(); }
    void Click(const eng::Component* c) {
        Mouse(SDL_MOUSEBUTTONDOWN, Rect(c).center());
        Mouse(SDL_MOUSEBUTTONUP, Rect(c).center());
    }
    eng::ImagePtr Shot(const char* name) {
        if (const char* dir = std::getenv("GYRO_TEST_SHOTS"))
            app->renderer()->Screenshot(std::string(dir) + "/Feedback." + name + ".png");
        return app->renderer()->CaptureFrame();
    }
    // The control is up and its screen's show animation has ended.
    static bool Settled(const eng::Component* c) {
        if (!Up(c)) return false;
        for (const eng::Transform* t = &c->transform(); t; t = t->parent())
            if (auto* a = t->gameObject()->GetComponent<eng::Animator>()) return !a->IsPlaying() || a->normalizedTime() >= 1.0f;
        return true;
    }
    std::string Text(const eng::UiText* t) const { return t ? t->text : std::string(); }

    UIManager* ui = nullptr;
    UIHomePopups* popups = nullptr;
};

TEST_F(Feedback, TheFirstStartSaysWhatTheLoginDayPaidAndALevelUpWaitsForOtherDialogs) {
    ASSERT_TRUE(Until([&] { return popups->showing(); }, 300)) << "the day claimed at start-up is announced";
    EXPECT_EQ(Text(popups->labelTitle), "Daily login");
    EXPECT_EQ(Text(popups->labelDetails), "Day 1 of 7");
    EXPECT_NE(Text(popups->labelHeadline).find("Bit"), std::string::npos) << Text(popups->labelHeadline);
    Shot("login_popup");
    const int bit = ProfileProperties::Instance()->Bit();
    Click(ui->uiHome->buttonPlay);  // under the popup: nothing happens
    EXPECT_EQ(ui->currentState, MENU_STATE::HOME);
    Click(popups->okButton);
    EXPECT_FALSE(popups->showing());
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), bit) << "the popup only tells; the day was paid when claimed";

    // A level reached while the settings dialog is open shows once it has closed.
    ui->ChangeMenu(MENU_STATE::SETTINGS);
    ASSERT_TRUE(Until([&] { return Up(ui->settings); }, 60));
    ProfileProperties::Instance()->SetLevelPlayer(ProfileProperties::Instance()->LevelPlayer() + 4);  // to level 5: a boss level
    ASSERT_TRUE(Until([&] { return popups->pending().size() == 4; }, 60)) << "the levels are seen at once";
    EXPECT_FALSE(popups->showing()) << "never over another dialog";
    ui->ChangeMenu(MENU_STATE::HOME);
    ASSERT_TRUE(Until([&] { return popups->showing() && !Up(ui->settings); }, 120));
    // One moment per level reached, in order; the rate-us dialog of level 4 came first and went.
    EXPECT_EQ(Text(popups->labelTitle), "Level up!");
    EXPECT_EQ(Text(popups->labelHeadline), "You reached level 2");
    for (int level = 3; level <= 5; ++level) {
        Click(popups->okButton);
        ASSERT_TRUE(Until([&] { return popups->showing() || !ui->home->activeInHierarchy(); }, 120));
        if (ui->currentState == MENU_STATE::RATEUS) {
            ui->HideRateUs();
            ui->ChangeMenu(MENU_STATE::HOME);
            ASSERT_TRUE(Until([&] { return popups->showing(); }, 120));
        }
        EXPECT_EQ(Text(popups->labelHeadline), "You reached level " + std::to_string(level));
    }
    EXPECT_NE(Text(popups->labelDetails).find("A boss match!"), std::string::npos) << Text(popups->labelDetails);
    EXPECT_NE(Text(popups->labelDetails).find("Bit per match"), std::string::npos);
    EXPECT_EQ(Text(popups->labelIcon), "5");
    Shot("levelup");
}

TEST_F(Feedback, TheFirstMatchHintsAtTheControlsOnceAndTheJoystickShowsWhileDragging) {
    ASSERT_TRUE(Until([&] { return popups->showing(); }, 300));
    Click(popups->okButton);
    Click(ui->uiHome->buttonPlay);
    MatchState& gm = *MatchState::Instance();
    ASSERT_TRUE(Until([&] { return ui->currentState == MENU_STATE::GAMEPLAY && gm.isGameplay; }, 1200));
    auto* hint = ui->gameplay->GetComponent<UIControlsHint>();
    ASSERT_TRUE(hint);
    ASSERT_TRUE(Until([&] { return hint->showing() && !Up(ui->matchmaking); }, 60));
    EXPECT_EQ(Text(hint->label), "Drag or use WASD / arrows") << "the mouse was used last";
    EXPECT_TRUE(ProfileProperties::Instance()->IsControlsHintShown()) << "stored: once ever";
    Shot("controls_hint");

    // A drag on the arena: the ring and the knob, the knob under the pointer in the accent yellow.
    const glm::vec2 size(static_cast<float>(app->renderer()->screenWidth()),
                         static_cast<float>(app->renderer()->screenHeight()));
    const glm::vec2 from = size * glm::vec2(0.5f, 0.62f), to = from + glm::vec2(60.0f, 0.0f);
    Mouse(SDL_MOUSEBUTTONDOWN, from);
    Mouse(SDL_MOUSEMOTION, from + glm::vec2(30.0f, 0.0f));
    Mouse(SDL_MOUSEMOTION, to);
    auto* stick = ui->gameplay->GetComponentInChildren<eng::UiJoystick>();
    EXPECT_EQ(eng::UiSystem::Get()->Raycast(from), nullptr) << "nothing on the arena takes the pointer";
    ASSERT_TRUE(stick && stick->held());
    const eng::ImagePtr frame = Shot("joystick");
    ASSERT_TRUE(frame);
    const uint8_t* knob = frame->At(static_cast<int>(to.x), static_cast<int>(to.y));
    EXPECT_GT(knob[0], 200);
    EXPECT_GT(knob[1], 160);
    EXPECT_LT(knob[2], 140);
    Mouse(SDL_MOUSEBUTTONUP, to);
    ASSERT_TRUE(Until([&] { return !hint->showing(); }, 400)) << "steering or a few seconds end the hint";

    // Once gone it stays gone: the stored flag keeps it from every later fight.
    const double start = game->engine().time().unscaledTime;
    EXPECT_TRUE(Until([&] { return hint->showing() || game->engine().time().unscaledTime > start + 1.0; }, 300));
    EXPECT_FALSE(hint->showing());
}

TEST_F(Feedback, TheBannerNeverCoversAHeadersButtonsOrBalances) {
    ASSERT_TRUE(Until([&] { return popups->showing(); }, 300));
    Click(popups->okButton);
    auto* banner = ui->uiInGameNotificationUI;
    ASSERT_TRUE(banner && banner->slot);
    struct Case {
        const char* screen;
        std::function<void()> open;
        std::function<std::vector<const eng::Component*>()> header;
    };
    UIHomeMenu& home = *ui->uiHome;
    const std::vector<Case> cases = {
        {"home", [] {}, [&] { return std::vector<const eng::Component*>{home.labelBit, home.labelCrystal,
                                                                          home.labelPlayerName}; }},
        {"shop", [&] { ui->ChangeMenu(MENU_STATE::GYROMENU); },
         [&] { return std::vector<const eng::Component*>{ui->uiGyroMenu->closeButton, ui->uiGyroMenu->labelBit,
                                                         ui->uiGyroMenu->labelCrystal}; }},
        {"rewards", [&] { ui->ChangeMenu(MENU_STATE::REWARD); },
         [&] { return std::vector<const eng::Component*>{ui->uiRewards->backButton, ui->uiRewards->tabAchievementButton,
                                                         ui->uiRewards->tabDailyLoginButton}; }},
        {"gameplay", [&] { ui->ChangeMenu(MENU_STATE::GAMEPLAY); },
         [&] { return std::vector<const eng::Component*>{ui->uiGameplay->pauseButton}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        c.open();
        ASSERT_TRUE(Until([&] { return Settled(c.header().front()); }, 120));
        // Shown and dropped in (again, if an earlier showing's end took it away meanwhile).
        ASSERT_TRUE(Until([&] {
            if (!Up(banner)) banner->ShowNotification("test", InGameNotification::STATE::ACHIEVEMENT);
            return Up(banner) && banner->anim->time() >= 0.6f;
        }, 300));
        Frame();
        const eng::UiRect b = banner->slot->transform().children()[0]->gameObject()->GetComponent<eng::RectTransform>()
                                  ->ScreenRect();
        for (const eng::Component* h : c.header()) {
            // The balance labels sit inside their chips: the chip is what must stay clear.
            const eng::Component* box = h;
            if (dynamic_cast<const eng::UiText*>(h) && h->transform().parent())
                box = h->transform().parent()->gameObject()->GetComponent<eng::RectTransform>();
            const eng::UiRect r = Rect(box);
            const bool overlap = b.min.x < r.max.x && r.min.x < b.max.x && b.min.y < r.max.y && r.min.y < b.max.y;
            EXPECT_FALSE(overlap) << box->gameObject()->name << " under the banner";
        }
        Shot((std::string("banner_") + c.screen).c_str());
        ASSERT_TRUE(Until([&] { return !Up(banner); }, 150));
    }
}

// The shop's list: as tall as the room above the display gyro, the info bar below it, and the
// wheel scrolls exactly from the first row's top to the last row's bottom.
TEST_F(Feedback, TheShopListScrollsExactlyOverItsRowsAndLeavesTheGyroInView) {
    ASSERT_TRUE(Until([&] { return popups->showing(); }, 300));
    Click(popups->okButton);
    ui->ChangeMenu(MENU_STATE::GYROMENU);
    UIGyroMenu& shop = *ui->uiGyroMenu;
    ASSERT_TRUE(Until([&] { return Settled(shop.closeButton) && shop.listGyroParent; }, 300));
    const eng::Component* viewport = shop.listGyroParent->transform().parent()->gameObject()->GetComponent<eng::RectTransform>();
    std::vector<const eng::Component*> rows;
    auto collect = [&] {
        rows.clear();
        for (eng::Transform* t : shop.listGyroParent->transform().children())
            if (t->gameObject()->activeSelf()) rows.push_back(t->gameObject()->GetComponent<eng::RectTransform>());
        // The list is built one row per step: every gyro's row made, and refreshed.
        return shop.listGyro.size() == DatabaseManager::Instance()->pGyros->size() && rows.size() >= 10u;
    };
    ASSERT_TRUE(Until(collect, 300));
    auto wheel = [&](float steps) {
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.windowID = SDL_GetWindowID(app->window());
        const glm::ivec2 at = WindowPoint(Rect(viewport).center());
        m.motion.x = at.x;
        m.motion.y = at.y;
        SDL_PushEvent(&m);
        for (int i = 0; i < 60; ++i) {
            SDL_Event e{};
            e.type = SDL_MOUSEWHEEL;
            e.wheel.windowID = SDL_GetWindowID(app->window());
            e.wheel.y = static_cast<int>(steps);
            e.wheel.preciseY = steps;
            SDL_PushEvent(&e);
            Frame();
        }
    };
    wheel(-3.0f);  // down to the end
    EXPECT_NEAR(Rect(rows.back()).max.y, Rect(viewport).max.y, 4.0f) << "the last row ends at the bottom";
    wheel(3.0f);  // back to the top
    EXPECT_NEAR(Rect(rows.front()).min.y, Rect(viewport).min.y, 4.0f) << "the first row starts at the top";

    // The info bar and the list leave the display gyro's place free: the middle of the stage band.
    const eng::UiRect list = Rect(viewport), info = Rect(shop.labelGyroName);
    const float screenH = static_cast<float>(app->renderer()->screenHeight());
    EXPECT_LT(list.max.y, screenH * 0.45f);
    EXPECT_GT(info.min.y, screenH * 0.63f);
    Shot("shop");
}

}  // namespace
