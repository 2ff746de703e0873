// The shop and the three tabs of the rewards screen, rendered in a hidden window with a profile
// that has something in every state (owned, equipped, claimable, claimed, locked), checked at a
// few known places and written to PNGs (GYRO_PROGRESSION_SHOT_DIR, default /tmp) to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <stdlib.h>

#include "game/data/ProfileProperties.h"
#include "tests/render/WindowSupport.h"
#include "engine/app/WindowApp.h"
#include "engine/platform/file/FileSettingsStore.h"
#include "engine/platform/LocalTime.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameSession.h"
#include "game/app/ScreenTour.h"
#include "game/data/UserData.h"
#include "game/progression/AchievementUI.h"
#include "game/progression/DailyQuestUI.h"
#include "game/progression/InGameNotification.h"
#include "game/progression/ListAchievement.h"
#include "game/progression/ListDailyQuest.h"
#include "game/progression/LocalDay.h"
#include "game/progression/UIGyroList.h"
#include "game/progression/UIGyroMenu.h"
#include "game/progression/UIReward.h"
#include "game/ui/UIManager.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Tab = UIReward::RewardsMenuTab;

// Starts the game in a hidden window on a prepared profile, opens the shop, the rewards tabs and a
// banner, and compares single pixels with broad colour classes. SetUp saves the profile before the
// session starts, because the session loads it from that directory. A test changes the menu or the
// data, lets frames pass so that animations settle, takes a Shot and reads it through At. At uses
// the widget's present rectangle, so it must be called before the layout changes again.
class ProgressionRender : public ::testing::Test, protected GameInWindow {
protected:
    void SetUp() override {
        temp_ = std::make_unique<test_support::TempDir>("progression-render");
        dir_ = temp_->path;
        // Day 3 of the calendar comes today; two gyros owned, the Giga form of the first among them.
        UserData p;
        p.gyroCollected = {"GD001", "GD003", "GD007"};
        p.gyroIdEquipped = "GD003";
        p.crystal = 640;
        p.lastDayLogin = 2;
        p.loginCount = 2;
        p.unlockedDailyLogins = {"DL1", "DL2"};
        // One day before the session's clock below, across the year's end, so the start counts as
        // the next day's login.
        p.lastDateLogin = LocalDay::Ticks({2026, 12, 31});
        {
            // The inner block ends the store's life before the session opens the same directory.
            eng::FileSettingsStore store(dir_);
            p.Save(store);
        }
        GameSessionOptions o;
        o.profileDir = dir_;
        // A fixed seed and date keep runs alike. The date also decides which daily quests are
        // offered, and the rewards test looks for those of the 1st by id.
        o.seed = 7;
        o.now = eng::ParseIsoLocal("2027-01-01T10:00:00");
        GYRO_START_WINDOW_GAME_OR_SKIP(o);
        ASSERT_TRUE(game->RunUntilHome());
        Seconds(4.0);  // past the start-up's banners
    }
    // googletest calls this even when SetUp failed or skipped, so Close has to cope with a session
    // that never started. The directory is released last, as the session uses it until then.
    void TearDown() override {
        Close();
        temp_.reset();
    }

    UIManager& ui() { return *game->ui(); }
    void Seconds(double s) { game->engine().RunFrames(static_cast<int>(s * 30)); }

    // Renders a frame, writes it and returns it.
    eng::ImagePtr Shot(const std::string& name) {
        // Three frames, so that changes made just before the call are laid out and drawn.
        Seconds(0.1);
        const char* out = std::getenv("GYRO_PROGRESSION_SHOT_DIR");
        const std::string path = std::string(out ? out : "/tmp") + "/gyro_" + name + ".png";
        // Not fatal: a failed write fails the test, but the frame is still returned. The ASSERT
        // macros could not be used here anyway, since they need a function returning void.
        EXPECT_TRUE(app->renderer()->Screenshot(path)) << path;
        return app->renderer()->CaptureFrame();
    }
    // The colour at the centre of a widget as drawn.
    glm::ivec4 At(const eng::ImagePtr& frame, const eng::Component* widget, glm::vec2 offset = {0.5f, 0.5f}) {
        const eng::UiRect r = widget->GetComponent<eng::RectTransform>()->ScreenRect();
        // The offset is a fraction of the rectangle, from the left and from the top: with y from
        // 400 to 500, 0.12 reads row 412. Small or large fractions read the widget's edge or
        // background instead of what is drawn at its middle.
        const int x = static_cast<int>(r.min.x + (r.max.x - r.min.x) * offset.x);
        const int y = static_cast<int>(r.min.y + (r.max.y - r.min.y) * offset.y);
        // Clamping keeps the read inside the image when a widget reaches past the window; the
        // nearest edge pixel is then returned.
        const uint8_t* p = frame->At(std::clamp(x, 0, frame->width - 1), std::clamp(y, 0, frame->height - 1));
        return {p[0], p[1], p[2], p[3]};
    }
    // Orange and Yellow overlap: (230, 180, 80) passes both, so neither check rules out the other.
    static bool Orange(glm::ivec4 c) { return c.r > 200 && c.g > 110 && c.g < 200 && c.b < 90; }
    static bool Yellow(glm::ivec4 c) { return c.r > 200 && c.g > 170 && c.b < 120; }
    // Compares channels with each other rather than with fixed levels, so dim shades count too:
    // (20, 70, 40) is green.
    static bool Green(glm::ivec4 c) { return c.g > c.r + 40 && c.g > c.b + 20; }
    static bool DarkBlue(glm::ivec4 c) { return c.b > c.r + 20 && c.b > c.g && c.r < 90; }

    std::unique_ptr<test_support::TempDir> temp_;
    fs::path dir_;
};

TEST_F(ProgressionRender, TheShopOnTheEquippedGigaFormAndOnAGyroNotOwned) {
    ui().ChangeMenu(UIManager::MENU_STATE::GYROMENU);
    Seconds(1.5);
    UIGyroMenu& shop = *ui().uiGyroMenu;
    // The shop must open with the equipped gyro's row selected; nothing has been clicked yet.
    ASSERT_EQ(shop.SelectedRow(), shop.Row("GD003"));
    eng::ImagePtr equipped = Shot("shop_equipped");
    ASSERT_TRUE(equipped);
    EXPECT_TRUE(Yellow(At(equipped, shop.SelectedRow(), {0.5f, 0.02f}))) << "the selected row's gold border";
    EXPECT_TRUE(Green(At(equipped, shop.uquipped, {0.5f, 0.12f}))) << "the equipped indicator";

    shop.Row("GD004")->button->Click();  // 1200 Bit of 1600
    Seconds(1.0);
    eng::ImagePtr affordable = Shot("shop_affordable");
    EXPECT_TRUE(Orange(At(affordable, shop.buyButton, {0.5f, 0.12f}))) << "Buy";
    // The profile does not own GD004, so it can be bought but not equipped.
    EXPECT_FALSE(Green(At(affordable, shop.equip, {0.5f, 0.12f}))) << "the disabled look over Equip";

    shop.Row("GD010")->button->Click();  // 2000 Bit
    Seconds(1.0);
    eng::ImagePtr tooDear = Shot("shop_not_enough");
    // Only the loss of the orange is checked, not which colour replaces it.
    EXPECT_FALSE(Orange(At(tooDear, shop.buyButton, {0.5f, 0.12f}))) << "the short look over Buy";
}

TEST_F(ProgressionRender, EachRewardsTabWithItsRowsInTheirLooks) {
    // Quests of the 1st: one claimable, one claimed, one half done.
    ProfileProperties::Instance()->SetDailyBattleTime(3);
    // Progress is written straight into the profile's counters, so no match has to be played.
    ProfileProperties::Instance()->SetDailyKill(5);
    ProfileProperties::Instance()->SetDailyCollectXp(150);
    ProfileProperties::Instance()->SetKillCount(6);
    Seconds(0.5);
    UIReward& screen = *ui().uiRewards;
    // DQ01B is claimed here while DQ01A is left alone, which gives the green and the orange button
    // compared further down.
    for (auto& row : screen.dailyQuestUI->dailyQuestList)
        if (row->id == "DQ01B") row->Claim();
    for (auto& row : screen.achievementUI->achievementList)
        if (row->id == "ACH_LOGIN_1") row->Claim();
    ui().RefreshRewarded(false, false);
    Seconds(3.5);  // the confetti of the claims is over

    struct Case {
        Tab tab;
        const char* name;
        eng::UiButton* tabButton;
    };
    for (const Case& c : {Case{Tab::ACHIEVEMENT, "rewards_achievements", screen.tabAchievementButton},
                          Case{Tab::DAILY_QUEST, "rewards_daily_quests", screen.tabDailyQuestButton},
                          Case{Tab::DAILY_LOGIN, "rewards_daily_login", screen.tabDailyLoginButton}}) {
        SCOPED_TRACE(c.name);
        screen.ChangeTab(c.tab);
        // The menu is opened only for the first case, with its tab already chosen; the later cases
        // switch tabs on the open screen.
        if (ui().currentState != UIManager::MENU_STATE::REWARD) ui().ChangeMenu(UIManager::MENU_STATE::REWARD);
        Seconds(1.0);
        eng::ImagePtr frame = Shot(c.name);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(Yellow(At(frame, c.tabButton, {0.5f, 0.85f}))) << "the chosen tab's look";
        // The quest rows can be read only from this tab's frame, since At looks at drawn pixels
        // and the other tabs show different content there.
        if (c.tab == Tab::DAILY_QUEST) {
            for (auto& row : screen.dailyQuestUI->dailyQuestList) {
                if (row->id == "DQ01A") EXPECT_TRUE(Orange(At(frame, row->buttonImage, {0.5f, 0.12f}))) << "claimable";
                if (row->id == "DQ01B") EXPECT_TRUE(Green(At(frame, row->buttonImage, {0.5f, 0.12f}))) << "claimed";
            }
        }
    }
}

TEST_F(ProgressionRender, TheBannerOverTheHomeScreen) {
    // Shown directly, without earning anything. SetUp has already waited for the start-up's own
    // banners to pass, so they do not get in the way.
    ui().uiInGameNotificationUI->ShowNotification("ACH_DEMO", InGameNotification::STATE::ACHIEVEMENT);
    Seconds(0.8);
    eng::ImagePtr frame = Shot("notification_banner");
    ASSERT_TRUE(frame);
    // At expects a component, so the banner's RectTransform is passed and At finds the same
    // rectangle through it.
    EXPECT_TRUE(DarkBlue(At(frame, ui().uiInGameNotificationUI->notifAchievement->GetComponent<eng::RectTransform>(),
                            {0.6f, 0.9f})));
}

}  // namespace
