// The rewards screen around its three lists: tabs, the confetti of a claim, closing back home,
// and the in-game banner announcing what has become claimable.
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"
#include "game/data/ProfileProperties.h"
#include "game/progression/ConfettiBurst.h"
#include "game/progression/InGameNotification.h"
#include "tests/game/RewardsFixture.h"

namespace {

using namespace rewards_test;
using Tab = UIReward::RewardsMenuTab;

// Members are built in the order they are declared. The time zone is set first, then the folder is
// made, and only then is the game created on that folder.
class RewardsScreen : public ::testing::Test {
protected:
    ZoneScope zone{"UTC0"};
    TempDir dir;
    Game game{dir.path};

    InGameNotification& banner() { return *game.ui().uiInGameNotificationUI; }
    bool BannerUp() { return game.ui().inGameNotification->activeSelf(); }
};

TEST_F(RewardsScreen, TwoQuestsCompletedTogetherAreAnnouncedOnConsecutiveFramesAndOnlyOncePerRun) {
    game.Start(At("2027-01-01T12:00:00"));
    game.Seconds(4.0);  // the start-up's announcements (a new profile's achievements) are over
    ASSERT_FALSE(BannerUp());

    // Both quests are completed between two frames, so they become claimable together and the loop
    // below can see how they are spread out.
    ProfileProperties::Instance()->SetDailyBattleTime(3);  // DQ01A
    ProfileProperties::Instance()->SetDailyKill(5);        // DQ01B
    std::vector<std::pair<int, std::string>> shown;  // frame, id announced
    int up = -1, down = -1;
    // Five seconds of frames leave room for a three-second banner to come up and go down. The loop
    // notes the first frame it is up, the first frame it is down again, and each change of lastId
    // while it is up. Two announcements within one frame would leave only the later id here.
    for (int f = 0; f < 5 * Game::kFps; ++f) {
        game.Frames(1);
        if (BannerUp() && up < 0) up = f;
        if (!BannerUp() && up >= 0 && down < 0) down = f;
        if (BannerUp() && (shown.empty() || shown.back().second != banner().lastId)) shown.emplace_back(f, banner().lastId);
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].second, "DQ01A");
    EXPECT_EQ(shown[1].second, "DQ01B");
    EXPECT_EQ(shown[1].first - shown[0].first, 1);
    EXPECT_TRUE(banner().notifDailyQuest->activeSelf());
    EXPECT_FALSE(banner().notifAchievement->activeSelf());
    // up and down are frame indices, so their difference is a number of frames. One frame either
    // way is allowed for rounding.
    EXPECT_NEAR(down - up, 3 * Game::kFps, 1);  // three seconds after the first one began

    // Claimed, then a month later the same quest of the 1st is claimable again: not announced again.
    ASSERT_TRUE(game.QuestRow("DQ01A"));
    game.QuestRow("DQ01A")->Claim();
    game.clock().Set(At("2027-02-01T12:00:00"));
    game.Refresh(true);
    game.Seconds(1.0);
    // The same progress that completed the quest the first time.
    ProfileProperties::Instance()->SetDailyBattleTime(3);
    for (int f = 0; f < 2 * Game::kFps; ++f) {
        game.Frames(1);
        // The banner may come up for something else in these two seconds, so only the id is
        // checked, not that it stays down.
        if (BannerUp()) EXPECT_NE(banner().lastId, "DQ01A");
    }
    // The quest really is claimable and unclaimed, so the silence above cannot come from a quest
    // that was never completed.
    EXPECT_TRUE(game.QuestRow("DQ01A")->canClaim);
    EXPECT_FALSE(game.QuestRow("DQ01A")->claimed);
    EXPECT_EQ(std::count(game.ui().notificationShowed.begin(), game.ui().notificationShowed.end(), "DQ01A"), 1);
}

TEST_F(RewardsScreen, TabsShowOneListAndItsSelectedLook) {
    game.Start(At("2027-01-02T12:00:00"));
    game.OpenRewards(Tab::DAILY_QUEST);
    UIReward& screen = game.rewards();
    struct Case {
        eng::UiButton* button;
        eng::Component* content;
        eng::GameObject* selected;
    };
    const std::vector<Case> cases = {
        {screen.tabAchievementButton, screen.achievementUI, screen.tabAchievementButtonSelected},
        {screen.tabDailyLoginButton, screen.dailyLoginUI, screen.tabDailyLoginButtonSelected},
        {screen.tabDailyQuestButton, screen.dailyQuestUI, screen.tabDailyQuestButtonSelected},
    };
    // Both loops take references into the same vector, so comparing addresses tells whether other
    // is the tab just clicked. Copies would never compare equal.
    for (const Case& c : cases) {
        c.button->Click();
        for (const Case& other : cases) {
            EXPECT_EQ(other.content->gameObject()->activeSelf(), &other == &c);
            EXPECT_EQ(other.selected->activeSelf(), &other == &c);
        }
    }
    // A value that belongs to none of the three tabs hides all the lists, including the one left
    // open by the last click.
    screen.ChangeTab(static_cast<Tab>(7));
    for (const Case& c : cases) EXPECT_FALSE(c.content->gameObject()->activeSelf());
}

TEST_F(RewardsScreen, BackPlaysTheHideAndReachesHomeAQuarterSecondLater) {
    game.Start(At("2027-01-03T12:00:00"));
    // The second pass opens the screen again, so it also shows that the first pass left the menu
    // usable.
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        game.OpenRewards(Tab::DAILY_LOGIN);
        ASSERT_EQ(game.ui().currentState, UIManager::MENU_STATE::REWARD);
        ASSERT_FALSE(game.home().bottom->activeSelf());
        // A pressed key is only noticed when a frame runs, while Click acts at once.
        if (key) {
            game.engine().Service<eng::Input>()->PressKey(eng::Key::Escape);
            game.Frames(1);
            game.engine().Service<eng::Input>()->ReleaseKey(eng::Key::Escape);
        } else {
            game.rewards().backButton->Click();
        }
        EXPECT_TRUE(game.rewards().anim->IsPlaying("rewardsHide"));
        EXPECT_TRUE(game.home().bottom->activeSelf());
        // The key changes the menu at once (the closing runs first, inside that change); the
        // button waits for the end of the animation.
        EXPECT_EQ(game.ui().currentState, key ? UIManager::MENU_STATE::HOME : UIManager::MENU_STATE::REWARD);
        // 0.2 s is still inside the hide animation and 0.3 s is past it, which brackets the
        // quarter second. The rewards object stays active until then in both cases, even though
        // the key has already switched the state.
        game.Seconds(0.2);
        EXPECT_TRUE(game.ui().rewards->activeSelf());
        EXPECT_EQ(game.ui().currentState, key ? UIManager::MENU_STATE::HOME : UIManager::MENU_STATE::REWARD);
        game.Seconds(0.1);
        EXPECT_EQ(game.ui().currentState, UIManager::MENU_STATE::HOME);
        EXPECT_FALSE(game.ui().rewards->activeSelf());
    }
}

TEST_F(RewardsScreen, AClaimRestartsTheConfettiFromItsBeginning) {
    game.Start(At("2027-01-04T12:00:00"));
    game.OpenRewards(Tab::ACHIEVEMENT);
    UIReward& screen = game.rewards();
    ASSERT_EQ(screen.confetti.size(), 2u);
    // Started by hand so that both bursts are well under way before the claim. A claim that left
    // them running would then show a time above 0.6.
    screen.PlayConfetti();
    game.Seconds(0.8);
    for (ConfettiBurst* burst : screen.confetti) {
        EXPECT_TRUE(burst->isPlaying());
        EXPECT_GT(burst->time(), 0.6f);
    }
    ListAchievement* row = game.AchievementRow("ACH_COLLECT_GYRO_1");
    ASSERT_TRUE(row && row->canClaim);
    row->button->Click();
    // No frame has run since the click, so the time must be exactly zero.
    for (ConfettiBurst* burst : screen.confetti) {
        EXPECT_TRUE(burst->isPlaying());
        EXPECT_FLOAT_EQ(burst->time(), 0.0f);
    }
    // The restarted bursts play out and stop without looping.
    game.Seconds(3.0);
    for (ConfettiBurst* burst : screen.confetti) EXPECT_FALSE(burst->isPlaying());
}

}  // namespace
