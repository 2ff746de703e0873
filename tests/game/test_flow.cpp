// The whole loop through the screen manager, headless: Play, matchmaking, the fight, the
// player's knock-out and Skip, the result and its payout, pause and abandon, and the rate-us offer.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/ui/UiText.h"
#include "game/app/HeadlessRunner.h"
#include "game/battle/MatchState.h"
#include "game/data/DatabaseManager.h"
#include "game/FoundationSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "game/FlowFixture.h"
#include "game/data/ProfileProperties.h"
#include "game/ui/UIGameplayMenu.h"
#include "game/ui/UIMatchmaking.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIRateUs.h"

using namespace flowtest;

namespace {

// Read from the loaded stage table, so tests that need a profile just short of a level keep
// working when the table's numbers change.
int ExperienceNeeded(int level) { return DatabaseManager::Instance()->stages.GetStage(level)->ExperieceNeed(); }

}  // namespace

class Flow : public GameFixture {};

TEST_F(Flow, PlayKnockOutSkipAndNoThanksPayTheMatchOnceAndComeHome) {
    Start();
    const int bitBefore = ProfileProperties::Instance()->Bit();
    const int xpBefore = ProfileProperties::Instance()->CurrentXpPoint();

    ui().uiHome->buttonPlay->Click();
    EXPECT_EQ(ui().currentState, MENU_STATE::HOME);  // the change comes a second later
    ASSERT_TRUE(RunUntil([&] { return ui().currentState == MENU_STATE::MATCHMAKING; }, 1.2));
    EXPECT_FALSE(Visible(ui().home));
    ASSERT_TRUE(RunUntil([&] { return Visible(ui().matchmaking); }, 0.2));

    // Both conditions are needed: the state names the screen, while isGameplay says that the match
    // itself is running.
    ASSERT_TRUE(RunUntil([&] { return ui().currentState == MENU_STATE::GAMEPLAY && MatchState::Instance()->isGameplay; }, 30));
    EXPECT_TRUE(Visible(ui().gameplay));
    RunSeconds(0.5);
    EXPECT_FALSE(Visible(ui().matchmaking));
    EXPECT_EQ(ui().uiGameplay->labelLeftCount->text, "Gyros left: " + std::to_string(MatchState::Instance()->totalParticipant));

    // Knocked out with rivals still fighting: the mid-match form, with Skip.
    RunSeconds(2.0);
    KnockOutPlayer();
    ASSERT_TRUE(RunUntil([&] { return Visible(ui().result); }, 1));
    EXPECT_EQ(ui().currentState, MENU_STATE::RESULT);
    EXPECT_FALSE(Visible(ui().gameplay));
    RunSeconds(0.2);
    // The result screen is up while the rivals fight on, which is why it shows Skip and not yet
    // the final form.
    EXPECT_TRUE(MatchState::Instance()->isGameplay);
    EXPECT_FALSE(ui().uiResult->isEndGameForm());
    EXPECT_TRUE(Visible(ui().uiResult->skipButton));
    EXPECT_FALSE(Visible(ui().uiResult->endGameUI));
    EXPECT_EQ(ProfileProperties::Instance()->CurrentXpPoint(), xpBefore);  // nothing added yet

    ui().uiResult->skipButton->Click();
    WaitForEndOfMatch();
    RunSeconds(0.2);
    EXPECT_FALSE(MatchState::Instance()->isGameplay);
    EXPECT_FALSE(Visible(ui().uiResult->skipButton));
    EXPECT_TRUE(Visible(ui().uiResult->endGameUI));
    // Read once the match has ended, since the amount is compared with the balance after the way
    // home.
    const int earned = MatchState::Instance()->bitEarned;
    EXPECT_GT(earned, 0);
    // The gain can show as points or as a new level. Points alone are not enough to watch, because
    // a level-up changes them as well.
    ASSERT_TRUE(RunUntil([&] { return ProfileProperties::Instance()->CurrentXpPoint() != xpBefore || ProfileProperties::Instance()->LevelPlayer() != 1; }, 2));

    // However often the way out is pressed, one showing pays once.
    ui().uiResult->noThanksButton->Click();
    // Pressed twice in the same frame, again while the screen is leaving, and then followed by
    // Play again if that button exists. Each press could trigger the payout, so the balance
    // further down must have grown by exactly one match.
    ui().uiResult->noThanksButton->Click();
    RunSeconds(0.3);
    ui().uiResult->noThanksButton->Click();
    if (ui().uiResult->retryButton) ui().uiResult->retryButton->Click();
    ASSERT_TRUE(BackHome());
    RunSeconds(1.0);
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), bitBefore + earned);
    EXPECT_FALSE(Visible(ui().gameplay));
    EXPECT_TRUE(MatchState::Instance()->gyroParticipants.empty());
    // Time must run normally again at home, whatever the match did to its scale.
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(Flow, PauseHoldsTheFightResumeGoesOnAndAbandonGoesHomeUnpaid) {
    Start();
    const int bitBefore = ProfileProperties::Instance()->Bit();
    PlayToFight();
    RunSeconds(1.0);

    // A match's pause and resume take effect at the start of the next frame, where a replay
    // of the match applies them too.
    PressBack();  // GAMEPLAY -> PAUSE
    ASSERT_TRUE(RunUntil([&] { return ui().currentState == MENU_STATE::PAUSE; }, 1));
    ASSERT_TRUE(RunUntil([&] { return Visible(ui().pause); }, 1));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Visible(ui().gameplay));  // the HUD stays under the dialog
    const double gameTime = eng::Time::time();
    // RunSeconds still completes while the game time stands still, so its waiting cannot depend on
    // the scaled time.
    RunSeconds(1.0);
    EXPECT_DOUBLE_EQ(eng::Time::time(), gameTime);

    PressBack();  // PAUSE -> GAMEPLAY
    ASSERT_TRUE(RunUntil([&] { return ui().currentState == MENU_STATE::GAMEPLAY; }, 1));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    // Waits until the dialog is gone, so that the second pause below is seen to open it again.
    ASSERT_TRUE(RunUntil([&] { return !Visible(ui().pause); }, 1));
    EXPECT_TRUE(MatchState::Instance()->isGameplay);

    // This pause comes from the HUD's button, the first one from the back key; both must lead to
    // the same dialog.
    ui().uiGameplay->pauseButton->Click();
    ASSERT_TRUE(RunUntil([&] { return ui().currentState == MENU_STATE::PAUSE; }, 1));
    ASSERT_TRUE(RunUntil([&] { return Visible(ui().pause); }, 1));
    ui().uiPause->noButton->Click();  // quit the match
    ASSERT_TRUE(RunUntil([&] { return ui().currentState == MENU_STATE::HOME; }, 1));
    EXPECT_FALSE(MatchState::Instance()->isGameplay);
    EXPECT_TRUE(MatchState::Instance()->gyroParticipants.empty());
    ASSERT_TRUE(BackHome(3));
    // An unpaid match must stay unpaid: the wait lets a delayed result screen or payout show
    // itself before the checks.
    RunSeconds(2.0);
    EXPECT_FALSE(Visible(ui().result));
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), bitBefore);
}

TEST_F(Flow, RateUsIsOfferedOnceAtLevelFourPerProfileAndItsBackKeyKeepsTheFinishedResult) {
    // Declared before any session uses it and kept for the whole test, since the restart at the
    // end needs the same stored profile.
    TempDir profile;
    GameSessionOptions o;
    o.profileDir = profile.path;
    Start(o);
    // One point short of level 4, so whatever experience the match gives is enough to cross it.
    SetProgress(3, ExperienceNeeded(3) - 1);
    const int bitBefore = ProfileProperties::Instance()->Bit();

    PlayAndSkip();
    const int earned = MatchState::Instance()->bitEarned;
    ASSERT_TRUE(RunUntil([&] { return ui().currentState == MENU_STATE::RATEUS; }, 5)) << "no rate-us offer at level 4";
    EXPECT_EQ(ProfileProperties::Instance()->LevelPlayer(), 4);
    // The profile is marked when the offer appears, not when it is answered. The back key below
    // gives no answer, and still the offer does not return.
    EXPECT_TRUE(ProfileProperties::Instance()->isAlreadyRateUs());
    ASSERT_TRUE(RunUntil([&] { return Visible(ui().rateUs); }, 1));
    // Taken after the level-up, so the later comparison would reveal a second grant when the
    // result comes back.
    const int xpAfterLevelUp = ProfileProperties::Instance()->CurrentXpPoint();

    // Back: the dialog closes over the finished match's result, which stays as it stood.
    PressBack();
    EXPECT_FALSE(Visible(ui().rateUs));
    EXPECT_EQ(ui().currentState, MENU_STATE::RESULT);
    RunSeconds(1.5);
    EXPECT_TRUE(Visible(ui().result));
    EXPECT_TRUE(ui().uiResult->isEndGameForm());
    EXPECT_FALSE(Visible(ui().uiResult->skipButton));
    EXPECT_EQ(ProfileProperties::Instance()->LevelPlayer(), 4);
    EXPECT_EQ(ProfileProperties::Instance()->CurrentXpPoint(), xpAfterLevelUp);  // no second experience
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), bitBefore);                 // not paid yet
    ui().uiResult->noThanksButton->Click();
    ASSERT_TRUE(BackHome());
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), bitBefore + earned);

    // Reaching level 4 again in the same profile offers nothing.
    SetProgress(3, ExperienceNeeded(3) - 1);
    PlayAndSkip();
    ASSERT_TRUE(RunUntil([&] { return ProfileProperties::Instance()->LevelPlayer() == 4; }, 5));
    // The offer would follow the level-up, so it gets half a second to appear before its absence
    // is checked.
    RunSeconds(0.5);
    EXPECT_NE(ui().currentState, MENU_STATE::RATEUS);
    ui().uiResult->noThanksButton->Click();
    ASSERT_TRUE(BackHome());

    // Nor after the game is started again.
    game.reset();
    Start(o);
    EXPECT_TRUE(ProfileProperties::Instance()->isAlreadyRateUs());
    SetProgress(3, ExperienceNeeded(3) - 1);
    PlayAndSkip();
    ASSERT_TRUE(RunUntil([&] { return ProfileProperties::Instance()->LevelPlayer() == 4; }, 5));
    RunSeconds(0.5);
    EXPECT_NE(ui().currentState, MENU_STATE::RATEUS);
    EXPECT_FALSE(Visible(ui().rateUs));
}

// Play again: the result screen stays drawn until matchmaking has replaced it, so that no frame
// between the two shows the bare arena; the next match's gyros are not cleared with the old.
TEST_F(Flow, PlayAgainGoesFromTheResultToMatchmakingWithAScreenInEveryFrame) {
    Start();
    PlayAndSkip();
    eng::UiButton* again = ui().uiResult->retryButton;
    // The button can be visible before it accepts a press, so the test waits for both.
    ASSERT_TRUE(RunUntil([&] { return Visible(again) && again->IsInteractable(); }, 10));
    // A screen that is active but nearly transparent would still show the arena, so one with a
    // canvas group counts only above an alpha of 0.2.
    auto drawn = [](const eng::GameObject* screen) {
        if (!Visible(screen)) return false;
        const auto* group = screen->GetComponent<eng::CanvasGroup>();
        return !group || group->alpha > 0.2f;
    };
    again->Click();
    int bareFrames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Counted inside the condition because RunUntil evaluates it again as the frames pass.
            // The home screen is accepted as cover too, so only moments without any of the three
            // are counted.
            if (!drawn(ui().result) && !drawn(ui().matchmaking) && !drawn(ui().home)) ++bareFrames;
            return drawn(ui().matchmaking) && !Visible(ui().result);
        },
        5))
        << "matchmaking did not take over";
    EXPECT_EQ(bareFrames, 0);
    EXPECT_EQ(ui().currentState, MENU_STATE::MATCHMAKING);
    ASSERT_TRUE(RunUntil([&] { return ui().currentState == MENU_STATE::GAMEPLAY && MatchState::Instance()->isGameplay; }, 30));
    // If clearing the old match had also caught gyros of the new one, the list would be shorter
    // than the announced total.
    EXPECT_EQ(static_cast<int>(MatchState::Instance()->gyroParticipants.size()), MatchState::Instance()->totalParticipant) << "the new match is whole";
}

TEST(HeadlessRunner, WritesOneLinePerMatchWithTheListedKeys) {
    HeadlessRunOptions o;
    o.matches = 2;
    o.level = 2;
    o.seed = 9;
    std::ostringstream report;
    const HeadlessRunResult r = RunHeadlessMatches(o, report);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.matchesPlayed, 2);

    std::istringstream lines(report.str());
    std::string text;
    int match = 0;
    // Minus one marks that there is no previous line yet; a balance is never expected to be
    // negative.
    int bitBefore = -1;
    while (std::getline(lines, text)) {
        ++match;
        // The ordered type keeps the keys as they were written, whereas the plain one would sort
        // them, so the comparison below also checks their order.
        const auto line = nlohmann::ordered_json::parse(text);
        std::vector<std::string> keys;
        for (auto it = line.begin(); it != line.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"match", "level", "gyro", "participants", "rank", "kills",
                                                  "bitEarned", "xpGained", "clashGaps", "clashSpins", "frames",
                                                  "gameSeconds", "levelAfter", "bitAfter"}));
        for (double spin : line["clashSpins"]) EXPECT_TRUE(spin >= 0.0 && spin <= 1.0) << spin;
        for (double gap : line["clashGaps"]) EXPECT_GT(gap, 0.0);
        EXPECT_EQ(line["gyro"], "GD001") << "a new profile's gyro";
        EXPECT_EQ(line["match"], match);
        const int rank = line["rank"], participants = line["participants"];
        EXPECT_GE(rank, 1);
        EXPECT_LE(rank, participants);
        EXPECT_GT(line["frames"].get<int>(), 0);
        // The level may rise through the match just played, but it must not fall.
        EXPECT_GE(line["levelAfter"].get<int>(), line["level"].get<int>());
        // The match's coins are paid once, into the balance the next match starts from.
        if (bitBefore >= 0) EXPECT_EQ(line["bitAfter"].get<int>(), bitBefore + line["bitEarned"].get<int>());
        // Carries the balance to the next line. With a first balance of 100 and 30 coins earned in
        // the second match, the second line has to end at 130.
        bitBefore = line["bitAfter"];
    }
    // Guards against an empty report, for which the loop above would check nothing.
    EXPECT_EQ(match, 2);
}

TEST(HeadlessRunner, AMatchThatDoesNotEndInTimeStopsTheRunWithTheReason) {
    CapturedLog quiet;
    HeadlessRunOptions o;
    o.matches = 3;
    // Far too few frames for a whole match, so the limit is sure to strike in the first one.
    o.maxFramesPerMatch = 40;
    std::ostringstream report;
    const HeadlessRunResult r = RunHeadlessMatches(o, report);
    EXPECT_FALSE(r.ok());
    // The match that was cut off is not counted, and the two after it are not started.
    EXPECT_EQ(r.matchesPlayed, 0);
    EXPECT_NE(r.error.find("match 1: the match did not end within 40 frames"), std::string::npos) << r.error;
    // A line is written only for a finished match, so a report cannot contain half a result.
    EXPECT_TRUE(report.str().empty());
}
