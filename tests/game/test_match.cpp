// Whole matches, spawn to the end-of-match result, with the bookkeeping a player is paid by.
#include <algorithm>
#include <cmath>
#include <regex>
#include <set>

#include "game/battle/MatchState.h"
#include "game/battle/MatchTuning.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/ProfileProperties.h"
#include "tests/game/MatchFixture.h"

namespace {

int HalfToEven(int twice) { return (twice / 2) + ((twice % 2) && ((twice / 2) % 2) ? 1 : 0); }

}  // namespace

// Autopilot matches at several seeds and levels: every one ends, the finishing order holds each
// participant once with the player at its rank, and the rewards follow from the stage row.
TEST_F(MatchFixture, WholeMatchesEndWithConsistentOrderRanksAndRewards) {
    struct Case {
        uint64_t seed;
        int level;
    };
    for (Case c : {Case{3, 1}, Case{8, 5}, Case{21, 7}, Case{5, 10}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + " level " + std::to_string(c.level));
        StartGame(c.seed);
        const int killsBefore = ProfileProperties::Instance()->KillCount();
        const int battlesBefore = ProfileProperties::Instance()->DailyBattleTime();
        const int winsBefore = ProfileProperties::Instance()->DailyWin();
        const B_Stage& stage = *game->database()->stages.GetStage(c.level);
        const int xpBefore = ProfileProperties::Instance()->CurrentXpPoint();

        auto r = PlayMatch(c.level);
        ASSERT_TRUE(r) << "the match did not end";
        const int total = stage.EnemysCount() + 1;
        ASSERT_EQ(static_cast<int>(r->finishingOrder.size()), total);
        std::set<std::string> names(r->finishingOrder.begin(), r->finishingOrder.end());
        EXPECT_EQ(static_cast<int>(names.size()), total) << "every participant finishes exactly once";
        EXPECT_EQ(names.count(""), 0u);
        ASSERT_GE(r->rankPlayer, 1);
        ASSERT_LE(r->rankPlayer, total);
        EXPECT_EQ(r->finishingOrder[r->rankPlayer - 1], ProfileProperties::Instance()->PlayerName());
        EXPECT_EQ(r->isWin, r->rankPlayer == 1);

        // Rewards: base + 20 per knock-out (+ level x 10 for a win), halved half to even at a bad rank.
        const bool win = r->rankPlayer == 1;
        int bit = stage.BitGained() + 20 * r->playerKills + (win ? c.level * 10 : 0);
        int xp = stage.ExperieceGained() + 10 * r->playerKills + (win ? 30 : 0);
        if (r->rankPlayer >= total / 2) {
            bit = HalfToEven(bit);
            xp -= 10;
        }
        const int need = stage.ExperieceNeed() - xpBefore;
        if (xp < 1) xp = 30;
        if (xp >= need || win) xp = need;
        EXPECT_EQ(r->bitEarned, bit);
        EXPECT_EQ(r->xpGained, xp);
        EXPECT_EQ(r->xpToNextLevel, need);

        EXPECT_EQ(ProfileProperties::Instance()->KillCount(), killsBefore + r->playerKills);
        EXPECT_EQ(ProfileProperties::Instance()->DailyBattleTime(), battlesBefore + 1);
        EXPECT_EQ(ProfileProperties::Instance()->DailyWin(), winsBefore + (win ? 1 : 0));
        // The left count falls one by one to the last survivor.
        ASSERT_FALSE(screens.leftCounts.empty());
        EXPECT_EQ(screens.leftCounts.back(), 1);
        EXPECT_TRUE(std::is_sorted(screens.leftCounts.rbegin(), screens.leftCounts.rend()));
        // The arena is cleared afterwards and a second SetDifficult did not change the tuning.
        EXPECT_TRUE(MatchState::Instance()->gyroParticipants.empty());
        EXPECT_FLOAT_EQ(MatchTuning::Instance()->baseSpeed, 30.0f * stage.MultiplierEnemy());
        TearDown();
        screens = RecordingScreens{};
    }
}

// A win at level 7 with three knock-outs, BitGained 100 and ExperieceGained 50: 100 + 60 + 70 = 230
// Bit, and the experience is exactly what the level still needs.
// A change of language reloads every table, the stage rows among them, while a match may still be
// gathering its gyros: the match keeps the reward its stage gave when it began. (Under the asan
// preset the old form, a pointer into the replaced rows, fails here as a use after free.)
TEST_F(MatchFixture, AStageTableReloadedWhileTheGyrosGatherLeavesTheMatchItsReward) {
    StartGame(4);
    SetStage(3, 2, 123, 45, 100);
    ProfileProperties::Instance()->SetLevelPlayer(3);
    GameManagerCalls::SpawnRandomizeGyro();
    ASSERT_TRUE(engine().RunUntil([] { return !MatchState::Instance()->gyroParticipants.empty(); }, 30 * 30));
    ASSERT_FALSE(MatchState::Instance()->isGameplay);
    SetStage(3, 2, 999, 999, 100);
    ASSERT_TRUE(RunUntilFight());
    EXPECT_EQ(MatchState::Instance()->bitEarned, 123);
    EXPECT_EQ(MatchState::Instance()->xpGained, 45);
}

TEST_F(MatchFixture, WinAtLevelSevenWithThreeKnockOutsPays230Bit) {
    StartGame(4);
    SetStage(7, 5, 100, 50, 400);
    ProfileProperties::Instance()->SetCurrentXpPoint(25);
    ASSERT_TRUE(StartFight(7));
    Gyro* player = Player();
    auto enemies = Enemies();
    ASSERT_EQ(enemies.size(), 5u);
    for (int k = 0; k < 3; ++k) KnockOut(enemies[k], player);
    KnockOut(enemies[3], enemies[4]);
    KnockOut(enemies[4], nullptr);
    // The end of the match clears the arena: read what the gyros hold while they exist.
    const std::string firstOut = enemies[0]->participantName;
    const int playerKills = player->killed;
    ASSERT_TRUE(RunUntilEnd());
    const auto& r = *screens.EndResult();
    EXPECT_TRUE(r.isWin);
    EXPECT_EQ(r.rankPlayer, 1);
    EXPECT_EQ(r.bitEarned, 230);
    EXPECT_EQ(r.xpGained, 400 - 25);
    EXPECT_EQ(r.finishingOrder[0], ProfileProperties::Instance()->PlayerName());
    EXPECT_EQ(r.finishingOrder[5], firstOut);   // first out, last place
    EXPECT_EQ(screens.killNames.size(), 3u);    // the HUD's kill notices
    EXPECT_EQ(playerKills, 3);
    EXPECT_EQ(screens.killedBy.back(), "");  // a win clears the killer text
}

// The player out first (rank = participants): the result opens mid-match, the fight goes on, and
// the rewards are reduced. Halving rounds half to even; too little experience becomes 30, capped.
TEST_F(MatchFixture, PlayerKnockedOutFirstLosesWithHalvedRewards) {
    struct Case {
        int bit, xp, xpNeed, expectBit, expectXp;
    };
    for (Case c : {Case{15, 5, 100, 8, 30}, Case{13, 50, 100, 6, 40}, Case{13, 5, 20, 6, 20}}) {
        SCOPED_TRACE("BitGained " + std::to_string(c.bit));
        StartGame(9);
        SetStage(3, 4, c.bit, c.xp, c.xpNeed);
        ASSERT_TRUE(StartFight(3));
        Gyro* player = Player();
        auto enemies = Enemies();
        ASSERT_EQ(enemies.size(), 4u);
        KnockOut(player, enemies[0]);
        EXPECT_EQ(MatchState::Instance()->rankPlayer, 5);
        ASSERT_EQ(screens.results.size(), 1u);
        EXPECT_FALSE(screens.results[0].isEndGame) << "the mid-match form";
        EXPECT_EQ(screens.killedBy.back(), enemies[0]->participantName);
        EXPECT_EQ(screens.killedByNotices.back(), enemies[0]->participantName);
        EXPECT_TRUE(MatchState::Instance()->isGameplay) << "the others fight on";
        EXPECT_EQ(enemies[0]->killed, 1);
        EXPECT_NEAR(enemies[0]->transform().localScale().x, 1.3f, 1e-5f);

        for (int k = 0; k < 3; ++k) KnockOut(enemies[k], enemies[3]);
        const std::string winnerName = enemies[3]->participantName, playerName = player->participantName;
        ASSERT_TRUE(RunUntilEnd());
        const auto& r = *screens.EndResult();
        EXPECT_FALSE(r.isWin);
        EXPECT_EQ(r.rankPlayer, 5);
        EXPECT_EQ(r.bitEarned, c.expectBit);
        EXPECT_EQ(r.xpGained, c.expectXp);
        EXPECT_EQ(r.finishingOrder[0], winnerName);
        EXPECT_EQ(r.finishingOrder[4], playerName);
        TearDown();
        screens = RecordingScreens{};
    }
}

// Skipping from the mid-match result ends the match at once with the rank of the knock-out; the
// computer gyros still fighting go with the arena.
TEST_F(MatchFixture, SkipAfterTheKnockOutEndsWithTheRecordedRank) {
    StartGame(12);
    ASSERT_TRUE(StartFight(6));  // 6 participants
    Gyro* player = Player();
    auto enemies = Enemies();
    KnockOut(enemies[0], nullptr);
    KnockOut(player, enemies[1]);
    EXPECT_EQ(MatchState::Instance()->rankPlayer, 5);
    eng::Ref<Gyro> survivor(enemies[2]);
    GameManagerCalls::EndGame();
    GameManagerCalls::EndGame();  // a second press starts nothing more
    EXPECT_FALSE(MatchState::Instance()->isGameplay);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
    ASSERT_TRUE(RunUntilEnd());
    EXPECT_EQ(screens.Ends(), 1);
    EXPECT_EQ(screens.EndResult()->rankPlayer, 5);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    engine().RunFrame();
    EXPECT_FALSE(survivor) << "destroyed with the arena";
}

// Two knock-outs in the physics step that decides the match: the first decides, the second still
// takes its place, and there is one end.
TEST_F(MatchFixture, SecondKnockOutInTheDecidingStepTakesItsPlaceWithoutASecondEnd) {
    StartGame(2);
    SetStage(2, 2, 70, 40, 100);
    ASSERT_TRUE(StartFight(2));
    Gyro* player = Player();
    auto enemies = Enemies();
    KnockOut(enemies[0], player);
    KnockOut(enemies[1], player);  // decides: the player wins
    KnockOut(player, nullptr);     // same step: recorded, no survivor read, no second end
    KnockOut(player, nullptr);     // and only once
    EXPECT_EQ(MatchState::Instance()->gyroLeft, 0);
    const std::string names[3] = {player->participantName, enemies[1]->participantName, enemies[0]->participantName};
    ASSERT_TRUE(RunUntilEnd());
    EXPECT_EQ(screens.Ends(), 1);
    const auto& r = *screens.EndResult();
    EXPECT_EQ(r.rankPlayer, 1);
    EXPECT_EQ(r.finishingOrder[0], names[0]);
    EXPECT_EQ(r.finishingOrder[1], names[1]);
    EXPECT_EQ(r.finishingOrder[2], names[2]);
    // Outside the deciding step a knock-out after the end is ignored.
    ASSERT_TRUE(StartFight(2));
    Gyro* p2 = Player();
    GameManagerCalls::EndGame();
    engine().RunFrame();
    KnockOut(p2, nullptr);
    EXPECT_TRUE(p2->gameObject()->activeSelf());
}

// A gyro that is already out earns nothing for a rival that falls later: the player knocked out
// gets no kill, Bit, experience or quest progress, and a knocked-out computer gyro does not grow.
TEST_F(MatchFixture, NoCreditForAKnockOutAfterTheCreditedGyroIsOut) {
    StartGame(14);
    SetStage(3, 4, 70, 40, 100);
    ASSERT_TRUE(StartFight(3));
    Gyro* player = Player();
    auto enemies = Enemies();
    ASSERT_EQ(enemies.size(), 4u);
    const int kills = ProfileProperties::Instance()->KillCount(), daily = ProfileProperties::Instance()->DailyKill();
    KnockOut(player, enemies[0]);
    const int bit = MatchState::Instance()->bitEarned, xp = MatchState::Instance()->xpGained;
    const size_t notices = screens.killNames.size();

    KnockOut(enemies[1], player);  // it clashed with the player before the player fell
    EXPECT_EQ(player->killed, 0);
    EXPECT_EQ(ProfileProperties::Instance()->KillCount(), kills);
    EXPECT_EQ(ProfileProperties::Instance()->DailyKill(), daily);
    EXPECT_EQ(MatchState::Instance()->bitEarned, bit);
    EXPECT_EQ(MatchState::Instance()->xpGained, xp);
    EXPECT_EQ(screens.killNames.size(), notices) << "no kill notice for the player";

    const float scale = enemies[1]->transform().localScale().x;
    KnockOut(enemies[2], enemies[1]);  // credited to a computer gyro that is out too
    EXPECT_EQ(enemies[1]->killed, 0);
    EXPECT_FLOAT_EQ(enemies[1]->transform().localScale().x, scale);
    EXPECT_EQ(MatchState::Instance()->gyroLeft, 2) << "the knock-outs still count";

    KnockOut(enemies[3], enemies[0]);  // a living rival is still credited
    EXPECT_EQ(enemies[0]->killed, 2);
}
