// The pause, leave and rate-us dialogs over the running game: pausing and abandoning a match,
// leaving the game, the rate-us offer once per profile and its back key over the result screen.
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "game/battle/MatchState.h"
#include "game/data/ProfileProperties.h"
#include "game/ui/UILeave.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIRateUs.h"
#include "tests/game/ScreensFixture.h"

namespace {

using screens_test::ScreensFixture;

// Adds stage rows to the shared screen setup, and the expected feedback of a button as a list that
// can be compared with the timeline.
class Dialogs : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        SetStages();
    }
    // A press gives a vibration and then its clip. Tests compare the whole timeline with this
    // list, so a wrong order or an extra event fails as well.
    std::vector<std::string> Feedback(AudioManager::SFX_CLIP clip) const { return {"vibrate", ClipName(clip)}; }
};

TEST_F(Dialogs, PauseStopsGameTimeOneStepLaterResumeGivesItBackAndQuitAbandonsTheMatchUnpaid) {
    StartFight();
    const int bitBefore = ProfileProperties::Instance()->Bit();
    PressBack();  // GAMEPLAY: the back key pauses
    EXPECT_EQ(ui()->currentState, MENU::PAUSE);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f) << "time stops only after one fixed step";
    // The state changed at once, but the dialog and the stopped time need this frame.
    engine().RunFrame();
    ASSERT_TRUE(Active(ui()->uiPause));
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    const glm::vec3 where = Player()->transform().position();
    const double gameTime = eng::Time::time();
    // Frames go on while the time scale is 0; neither the game time nor the player's position may
    // move, which is why both are compared exactly.
    engine().RunFrames(30);
    EXPECT_EQ(eng::Time::time(), gameTime);
    EXPECT_EQ(Player()->transform().position(), where);

    // Cleared right before the press, so that the list holds this button's events alone.
    timeline.Clear();
    ui()->uiPause->yesButton->Click();  // resume
    // The sounds run against the button names: yesButton resumes and plays BUTTON_NO, while
    // noButton quits the match and plays BUTTON_YES.
    EXPECT_EQ(timeline.events, Feedback(AudioManager::SFX_CLIP::BUTTON_NO));
    EXPECT_EQ(ui()->currentState, MENU::GAMEPLAY);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    // State and time scale return with the press; the dialog itself takes a moment longer to
    // disappear.
    RunSeconds(0.3);
    EXPECT_FALSE(Active(ui()->uiPause));
    EXPECT_TRUE(MatchState::Instance()->isGameplay);

    ui()->ChangeMenu(MENU::PAUSE);  // the HUD's pause button
    engine().RunFrames(2);
    ASSERT_TRUE(Active(ui()->uiPause));
    timeline.Clear();
    ui()->uiPause->noButton->Click();  // quit the match
    EXPECT_EQ(timeline.events, Feedback(AudioManager::SFX_CLIP::BUTTON_YES));
    EXPECT_EQ(ui()->currentState, MENU::HOME);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    // The match is already closed when the press returns: no gameplay and no participants, before
    // any further frame runs.
    EXPECT_FALSE(MatchState::Instance()->isGameplay);
    EXPECT_TRUE(MatchState::Instance()->gyroParticipants.empty());
    // A second answer while the dialog fades cannot resume the abandoned match.
    ui()->uiPause->yesButton->Click();
    EXPECT_EQ(ui()->currentState, MENU::HOME);
    // Gives a late result screen or payout the time to appear before the checks that neither came.
    RunSeconds(2.0);
    EXPECT_FALSE(Active(ui()->uiPause));
    EXPECT_FALSE(Active(result())) << "no result screen";
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), bitBefore) << "no coins";
}

// The two ways back differ. The button gives its feedback at once and again after half a second;
// the back key gives it once, only after the delay. Changing one path must not alter the other.
TEST_F(Dialogs, LeaveNoGivesItsFeedbackTwiceHalfASecondApartTheBackKeyOnceAndYesQuitsWithTheProfileSaved) {
    ASSERT_EQ(ui()->currentState, MENU::HOME);
    PressBack();
    EXPECT_EQ(ui()->currentState, MENU::LEAVE);
    engine().RunFrames(2);
    ASSERT_TRUE(Active(ui()->uiLeave));

    timeline.Clear();
    ui()->uiLeave->noButton->Click();
    EXPECT_EQ(timeline.events, Feedback(AudioManager::SFX_CLIP::BUTTON_NO));
    EXPECT_EQ(ui()->currentState, MENU::HOME);
    RunSeconds(0.4);
    // Still the two events of the press itself; 0.4 seconds is too early for the repeat.
    EXPECT_EQ(timeline.events.size(), 2u);
    RunSeconds(0.2);
    // At 0.6 seconds the repeat has come, so the vibration and the clip are both there twice.
    EXPECT_EQ(timeline.Count("vibrate"), 2);
    EXPECT_EQ(timeline.Count(ClipName(AudioManager::SFX_CLIP::BUTTON_NO)), 2);
    EXPECT_FALSE(Active(ui()->uiLeave));

    PressBack();  // HOME -> LEAVE
    engine().RunFrames(2);
    timeline.Clear();
    PressBack();  // LEAVE -> HOME: the feedback once, when the dialog has gone
    EXPECT_TRUE(timeline.events.empty());
    RunSeconds(0.6);
    EXPECT_EQ(timeline.events, Feedback(AudioManager::SFX_CLIP::BUTTON_NO));
    EXPECT_EQ(ui()->currentState, MENU::HOME);

    // Changes the profile just before quitting, so that the stored text below can match only if
    // the new name was saved too.
    ProfileProperties::Instance()->SetPlayerName("Spinner");
    PressBack();
    engine().RunFrames(2);
    ASSERT_FALSE(engine().quitRequested());
    ui()->uiLeave->yesButton->Click();
    EXPECT_TRUE(engine().quitRequested());
    // Compared straight after the press, with no frame in between: the save belongs to the press
    // and does not wait for the shutdown.
    EXPECT_EQ(game->settings().GetOr(UserData::kKey, ""), ProfileProperties::Instance()->userData->ToJsonText())
        << "nothing is left to save at quit";
}

TEST_F(Dialogs, RateUsComesOncePerProfileAndItsBackKeyReturnsToTheFinishedResultAsItStands) {
    WinMatch();
    RunSeconds(1.5);
    // Noted after the match's experience has been added and before the offer opens, so any later
    // difference would come from showing the result again.
    const int xp = ProfileProperties::Instance()->CurrentXpPoint(), dailyXp = ProfileProperties::Instance()->DailyCollectXp(), bit = ProfileProperties::Instance()->Bit();
    ProfileProperties::Instance()->SetLevelPlayer(4);  // the XP bar's level-up reaching level 4
    EXPECT_EQ(ui()->currentState, MENU::RATEUS);
    engine().RunFrames(2);
    ASSERT_TRUE(Active(ui()->uiRateUs));
    // The last child of a parent is drawn over its siblings, so the dialog has to be last to cover
    // the result screen.
    EXPECT_EQ(ui()->rateUs->transform().parent()->children().back(), &ui()->rateUs->transform()) << "in front";

    PressBack();
    EXPECT_FALSE(Active(ui()->uiRateUs));
    // Back leads to the screen the offer interrupted, not to HOME.
    EXPECT_EQ(ui()->currentState, MENU::RESULT);
    RunSeconds(2.0);
    EXPECT_TRUE(EndFormUp()) << "the finished match's screen, as it was";
    EXPECT_FALSE(Active(result()->skipButton));
    // The animator is still in the state of the finished form; a second showing would have started
    // from another one.
    EXPECT_EQ(result()->animator->currentState(), "resultendShow") << "not shown again";
    EXPECT_EQ(ProfileProperties::Instance()->CurrentXpPoint(), xp);
    EXPECT_EQ(ProfileProperties::Instance()->DailyCollectXp(), dailyXp) << "no second experience";
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), bit) << "nothing paid yet";
    PressBack();  // RESULT: the back key does nothing
    EXPECT_EQ(ui()->currentState, MENU::RESULT);

    result()->noThanksButton->Click();
    RunUntilLeft();
    // The payout waits for the player to leave the result, and the detour through the offer
    // neither lost nor doubled it.
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), bit + MatchState::Instance()->bitEarned);
    EXPECT_EQ(ui()->currentState, MENU::HOME);

    ProfileProperties::Instance()->SetLevelPlayer(4);
    EXPECT_EQ(ui()->currentState, MENU::HOME) << "offered once";
    // The new session loads the stored profile, so this proves that the mark of the offer is saved
    // and not just kept in memory.
    StartGame();  // the same profile after a restart
    ProfileProperties::Instance()->SetLevelPlayer(4);
    engine().RunFrames(2);
    EXPECT_EQ(ui()->currentState, MENU::HOME);
    EXPECT_FALSE(Active(ui()->uiRateUs));
}

TEST_F(Dialogs, RateUsButtonsCloseItAtOnceAndYesOpensOnlyAWebStorePage) {
    struct Case {
        const char* name;
        bool yes;
        std::string storeUrl;
        bool opened;
    };
    // The second address has a scheme other than the web's: nothing may be opened, yet the press
    // still closes the dialog and gives its feedback.
    const Case cases[] = {
        {"Yes, the store page", true, ResultTemplates::StorePageUrl(), true},
        {"Yes, not a web address", true, "market://details?id=com.qz.tarvo.gyroarena", false},
        {"No", false, ResultTemplates::StorePageUrl(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        urls->opened.clear();
        ui()->uiRateUs->storeUrl = c.storeUrl;
        // Entering the state directly shows the dialog in every pass. The limit of once per
        // profile therefore belongs to the level-up, not to this state change.
        ui()->ChangeMenu(MENU::RATEUS);
        engine().RunFrames(2);
        ASSERT_TRUE(Active(ui()->uiRateUs));
        timeline.Clear();
        (c.yes ? ui()->uiRateUs->yesButton : ui()->uiRateUs->noButton)->Click();
        EXPECT_FALSE(Active(ui()->uiRateUs)) << "hidden at once, without the hide";
        // The buttons hide the dialog but leave the state alone, so the test has to go back to
        // HOME itself before the next case can enter RATEUS again.
        EXPECT_EQ(ui()->currentState, MENU::RATEUS);
        EXPECT_EQ(timeline.events,
                  Feedback(c.yes ? AudioManager::SFX_CLIP::BUTTON_YES : AudioManager::SFX_CLIP::BUTTON_NO));
        EXPECT_EQ(urls->opened, c.opened ? std::vector<std::string>{c.storeUrl} : std::vector<std::string>{});
        ui()->ChangeMenu(MENU::HOME);
    }
    EXPECT_EQ(ResultTemplates::StorePageUrl(), "https://play.google.com/store/apps/details?id=com.qz.tarvo.gyroarena");
}

}  // namespace
