// The matchmaking screen: the rank badge by level, the three countdown words, and the start of
// the spawning that fills its labels and ends in the fight.
#include <gtest/gtest.h>

#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/battle/MainCamera.h"
#include "game/FlowFixture.h"
#include "game/battle/MatchState.h"
#include "game/core/ControllerScene.h"
#include "game/data/ProfileProperties.h"
#include "game/ui/UIMatchmaking.h"

using namespace flowtest;

TEST(Matchmaking, TheRankBadgeFollowsTheLevelBands) {
    const std::pair<int, int> cases[] = {{1, 0},  {4, 0},  {5, 1},  {14, 1}, {15, 2}, {19, 2}, {20, 3},
                                         {29, 3}, {30, 4}, {39, 4}, {40, 5}, {49, 5}, {50, 6}, {120, 6}};
    for (auto [level, badge] : cases) EXPECT_EQ(UIMatchmaking::RankIndexForLevel(level), badge) << level;
}

class MatchmakingScreen : public GameFixture {};

TEST_F(MatchmakingScreen, ShowsSeasonAndBadgeCountsDownAndSpawnsEveryoneIntoTheFight) {
    Start();
    SetProgress(15, 0);
    UIMatchmaking& mm = *ui().uiMatchmaking;
    ui().ChangeMenu(MENU_STATE::MATCHMAKING);
    EXPECT_TRUE(Visible(ui().matchmaking));  // activated at once, the rest one physics step later
    engine().RunFrame();
    const double started = eng::Time::time();
    EXPECT_EQ(mm.labelRound->text, "Season 15");
    EXPECT_EQ(mm.iconRank->sprite, mm.rankIcons[2]);
    EXPECT_EQ(mm.labelLeague->text, "Silver");
    EXPECT_EQ(mm.labelCountDown->text, "Ready!");
    EXPECT_EQ(ControllerScene::Instance()->mainCamera->currentCameraPosition, MainCamera::CAMERA_POSITION::GAMEPLAY);

    // The spawning names each participant as it joins, the player first.
    ASSERT_TRUE(RunUntil([&] { return MatchState::Instance()->joinedParticipant >= 1; }, 2));
    EXPECT_EQ(mm.labelParticipantJoined->text, "<color=red>" + ProfileProperties::Instance()->PlayerName() + "</color> joined!");
    EXPECT_NE(mm.labelParticipantTotal->text.find("Players 1/" + std::to_string(MatchState::Instance()->totalParticipant)), std::string::npos);

    // A word a second, from the step that began the matchmaking.
    ASSERT_TRUE(RunUntil([&] { return mm.labelCountDown->text == "Set!!"; }, 1.5));
    EXPECT_NEAR(eng::Time::time() - started, 1.0, 0.05);
    ASSERT_TRUE(RunUntil([&] { return mm.labelCountDown->text == "Go!!!"; }, 1.5));
    EXPECT_NEAR(eng::Time::time() - started, 2.0, 0.05);

    ASSERT_TRUE(RunUntil([&] { return ui().currentState == MENU_STATE::GAMEPLAY; }, 30));
    EXPECT_EQ(MatchState::Instance()->joinedParticipant, MatchState::Instance()->totalParticipant);
    EXPECT_TRUE(MatchState::Instance()->isGameplay);
    RunSeconds(0.3);
    EXPECT_FALSE(Visible(ui().matchmaking));
    EXPECT_EQ(mm.labelCountDown->text, "Go!!!");  // the label keeps the last word
}
