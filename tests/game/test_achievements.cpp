// Achievements: lifetime goals read from the profile's counters, claimed once for good, listed
// claimable first and claimed last.
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "tests/game/RewardsFixture.h"
#include "game/data/ProfileProperties.h"

namespace {

using namespace rewards_test;

class Achievements : public ::testing::Test {
protected:
    ZoneScope zone{"EST5EDT,M3.2.0,M11.1.0"};
    TempDir dir;
    Game game{dir.path};

    int Position(const std::string& id) { return game.AchievementRow(id)->transform().GetSiblingIndex(); }
};

TEST_F(Achievements, EachPaysOnceForGoodAcrossRestartsAndDays) {
    game.Start(At("2027-05-01T10:00:00"));
    game.OpenRewards(UIReward::RewardsMenuTab::ACHIEVEMENT);
    ListAchievement* first = game.AchievementRow("ACH_COLLECT_GYRO_1");  // own a gyro: a new profile has one
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->canClaim);
    const int rows = static_cast<int>(game.achievements().achievementList.size());
    const int bit = ProfileProperties::Instance()->Bit();
    first->button->Click();
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), bit + 100);
    EXPECT_EQ(ProfileProperties::Instance()->UnlockedAchievements(), std::vector<std::string>{"ACH_COLLECT_GYRO_1"});
    EXPECT_EQ(Position("ACH_COLLECT_GYRO_1"), rows - 1);
    EXPECT_EQ(first->buttonImage->sprite, first->claimedSprite);
    first->Claim();
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), bit + 100);

    for (const char* when : {"2027-05-01T20:00:00", "2027-05-09T10:00:00"}) {
        SCOPED_TRACE(when);
        game.Stop();
        game.Start(At(when));
        game.OpenRewards(UIReward::RewardsMenuTab::ACHIEVEMENT);
        ListAchievement* again = game.AchievementRow("ACH_COLLECT_GYRO_1");
        EXPECT_TRUE(again->claimed);
        EXPECT_FALSE(again->button->interactable);
        const int now = ProfileProperties::Instance()->Bit();
        again->button->Click();
        again->Claim();
        EXPECT_EQ(ProfileProperties::Instance()->Bit(), now);
        EXPECT_EQ(ProfileProperties::Instance()->UnlockedAchievements(), std::vector<std::string>{"ACH_COLLECT_GYRO_1"});
    }
}

TEST_F(Achievements, ClaimableRowsLeadClaimedOnesCloseAndTheDotsShowWhatCanBeClaimed) {
    game.Start(At("2027-05-02T10:00:00"));
    UIReward& screen = game.rewards();
    // A new profile after its first login: "claim a login reward" and "own a gyro" can be
    // claimed; each claimable row went to the top as it was found, the later one last.
    EXPECT_EQ(Position("ACH_COLLECT_GYRO_1"), 0);
    EXPECT_EQ(Position("ACH_LOGIN_1"), 1);
    EXPECT_TRUE(screen.notifAchievementButtonSelected->activeSelf());
    EXPECT_FALSE(screen.notifDailyQuestButtonSelected->activeSelf());
    EXPECT_TRUE(game.home().rewardNotif->activeSelf());

    game.AchievementRow("ACH_LOGIN_1")->Claim();
    game.AchievementRow("ACH_COLLECT_GYRO_1")->Claim();
    const int rows = static_cast<int>(game.achievements().achievementList.size());
    // Claimed rows close the list in table order.
    EXPECT_EQ(Position("ACH_LOGIN_1"), rows - 2);
    EXPECT_EQ(Position("ACH_COLLECT_GYRO_1"), rows - 1);

    // Claims pay, and payments complete more goals ("Collect 500 Bit", "Complete a daily
    // mission"...): the home dot follows the two tabs' dots at every step, until nothing is left.
    for (int round = 0; round < 10; ++round) {
        game.Refresh();
        const bool achievementDot = screen.notifAchievementButtonSelected->activeSelf();
        const bool questDot = screen.notifDailyQuestButtonSelected->activeSelf();
        EXPECT_EQ(game.home().rewardNotif->activeSelf(), achievementDot || questDot);
        if (!achievementDot && !questDot) break;
        for (auto& row : game.achievements().achievementList)
            if (row->canClaim && !row->claimed) row->Claim();
        for (auto& row : game.quests().dailyQuestList)
            if (row->gameObject()->activeSelf() && row->canClaim && !row->claimed) row->Claim();
    }
    EXPECT_FALSE(screen.notifAchievementButtonSelected->activeSelf());
    EXPECT_FALSE(screen.notifDailyQuestButtonSelected->activeSelf());
    EXPECT_FALSE(game.home().rewardNotif->activeSelf());

    // A counter that reaches a target makes its row claimable at the top at the next refresh.
    ProfileProperties::Instance()->SetKillCount(10);
    game.Seconds(0.5);
    EXPECT_TRUE(game.AchievementRow("ACH_KILL_1")->canClaim);
    EXPECT_EQ(Position("ACH_KILL_1"), 0);
    EXPECT_TRUE(game.home().rewardNotif->activeSelf());
}

TEST(AchievementCounters, EveryTypeReadsItsCounterAndAnyOtherTypeReadsNothing) {
    ZoneScope zone("UTC0");
    TempDir dir;
    Game game(dir.path);
    game.Start(At("2027-05-03T10:00:00"));
    ProfileProperties& gm = *ProfileProperties::Instance();
    gm.SetKillCount(11);
    gm.SetUpgradeGyroCount(2);
    gm.SetUseMaxSpinPowerCount(5);
    gm.SetCompleteDailyMissionCount(3);
    using T = B_Achievement::TYPE;
    struct Case {
        T type;
        int expected;
    };
    for (const Case& c : {Case{T::NONE, 0}, Case{T::LOGIN, gm.LoginCount()}, Case{T::LEVEL, gm.LevelPlayer()},
                          Case{T::KILL, 11}, Case{T::COLLECT_GYRO, 1}, Case{T::UPGRADE_GYRO, 2},
                          Case{T::USE_MAX_SPIN_POWER, 5}, Case{T::COMPLETE_DAILY_MISSION, 3}, Case{static_cast<T>(42), 0}})
        EXPECT_EQ(AchievementUI::GetComparasionData(c.type), c.expected) << static_cast<int>(c.type);
}

}  // namespace
