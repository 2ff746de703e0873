// The result screen: one payout per showing whatever arrives, the 3x and 5x video offers across
// matches, and the mid-match form whose Skip lasts only while the match runs.
#include <functional>

#include "engine/platform/SettingsStore.h"
#include "engine/ui/UiText.h"
#include "game/battle/MatchState.h"
#include "game/data/ProfileProperties.h"
#include "tests/game/ScreensFixture.h"

namespace {

using screens_test::ScreensFixture;

// Adds a way to read the saved balance and a way to use the video offer, so the tests can compare
// what is paid, what is stored and what is shown.
class ResultScreen : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        SetStages();
    }
    // Reads the balance back from the stored JSON and not from ProfileProperties, so comparing the
    // two shows whether a payout was written out. With no "_data" entry the text is "{}" and the
    // result is -1, which can't be mistaken for a saved balance of 0.
    int StoredBit() const {
        return nlohmann::json::parse(game->settings().GetOr("_data", "{}")).value("bit", -1);
    }
    // Presses the shown video offer and watches the video for `seconds`.
    void PressOfferAndWatch(double seconds) {
        // Despite its name, isTripleCoinAds set to true means the 5x button is the one on offer;
        // false means 3x.
        eng::UiButton* offer = result()->isTripleCoinAds ? result()->adsButton5x : result()->adsButton3x;
        // A failed ASSERT returns from this helper only. The calling test carries on, and its
        // later checks then fail as well.
        ASSERT_TRUE(Active(offer));
        offer->Click();
        WatchVideo(seconds);
    }
};

// The first press fixes the multiplier and the way out. The later ones arrive while the screen
// hides and must change neither the sum nor the destination.
TEST_F(ResultScreen, PaysTheMatchCoinsOnceHoweverOftenTheWaysOutArrive) {
    enum class Press { NoThanks, Retry, Video, LateReward };
    struct Case {
        const char* name;
        std::vector<Press> presses;  // the first decides; the rest arrive during the hide
        int multiplier;
        bool fiveTimesNext;
    };
    // The second case expects the 5x flag to be false although the first ends with it true, so the
    // cases rely on StartGame at the top of the loop to bring back the 3x offer.
    const Case cases[] = {
        {"No thanks three times", {Press::NoThanks, Press::NoThanks, Press::NoThanks}, 1, true},
        {"Play again, then No thanks and Play again", {Press::Retry, Press::NoThanks, Press::Retry}, 1, false},
        {"an earned video, then No thanks and a late reward", {Press::Video, Press::NoThanks, Press::LateReward}, 3,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame();
        SetStages();
        WinMatch();
        // Taken before any press, because bitEarned itself is multiplied by the payout: a base of
        // 10 becomes 30 after an earned 3x video.
        const int base = MatchState::Instance()->bitEarned;
        // With a base of 0 every multiplier would give the same balance and the sums below would
        // prove nothing.
        ASSERT_GT(base, 0);
        const int before = ProfileProperties::Instance()->Bit();
        ASSERT_TRUE(result()->payoutPending());

        for (size_t i = 0; i < c.presses.size(); ++i) {
            switch (c.presses[i]) {
                case Press::NoThanks: result()->noThanksButton->Click(); break;
                case Press::Retry: result()->retryButton->Click(); break;
                case Press::Video: PressOfferAndWatch(6.0); break;
                // Calls the reward directly, without a video, as a callback would that comes in
                // after the payout.
                case Press::LateReward: result()->Reward(); break;
            }
            EXPECT_TRUE(result()->isLeaving());
            // The second press lands before the payout, the third after it but while the
            // screen is still up.
            RunSeconds(i == 0 ? 0.1 : 0.5);
            // Confirms that the third press really meets a visible screen; on one already hidden
            // it would test something else.
            if (i == 1) {
                EXPECT_TRUE(Active(result())) << "still hiding";
            }
        }
        RunUntilLeft();
        // An exact sum catches a second payout too: with 100 before and a base of 20, a 3x video
        // must give 160, and another claim would go past it.
        EXPECT_EQ(ProfileProperties::Instance()->Bit(), before + base * c.multiplier);
        EXPECT_EQ(StoredBit(), ProfileProperties::Instance()->Bit()) << "the payout is saved";
        // (After Play again the next match is under way and counts its own coins.)
        if (c.presses.front() != Press::Retry) EXPECT_EQ(MatchState::Instance()->bitEarned, base * c.multiplier);
        EXPECT_FALSE(result()->payoutPending());
        EXPECT_EQ(result()->isTripleCoinAds, c.fiveTimesNext);
        if (c.presses.front() == Press::Retry) {
            EXPECT_TRUE(RunUntil([this] { return ui()->currentState == MENU::MATCHMAKING; }, 90))
                << "Play again starts the next match through the home screen's Play";
        } else {
            EXPECT_EQ(ui()->currentState, MENU::HOME);
        }
        // Nothing left to pay: a way out pressed on the hidden screen does nothing.
        result()->NoThanks();
        // Gives a delayed payout time to show up before the balance is compared again.
        RunSeconds(1.5);
        EXPECT_EQ(ProfileProperties::Instance()->Bit(), before + base * c.multiplier);
    }
}

// The rows are played in order within one game, and the 5x flag carries over between them. Each
// row's fiveTimesNext must therefore equal the fiveTimesOffered of the row after it.
TEST_F(ResultScreen, TheOfferIsThreeTimesUntilAScreenIsLeftWithoutAVideoThenFiveTimesUntilOneIsEarned) {
    struct Match {
        const char* name;
        bool fiveTimesOffered;
        double watchSeconds;  // 0: no video; under 5: closed early
        bool retry;           // leave by Play again instead of No thanks
        int multiplier;
        bool fiveTimesNext;
    };
    const Match matches[] = {
        {"first screen: 3x; No thanks", false, 0, false, 1, true},
        {"5x; video closed early, then Play again", true, 2.0, true, 1, true},
        {"5x; video earned", true, 6.0, false, 5, false},
        {"3x; video earned", false, 6.0, false, 3, false},
    };
    int clicks = 0, successes = 0;
    for (const Match& m : matches) {
        SCOPED_TRACE(m.name);
        WinMatch();
        RunSeconds(1.2);  // the interstitial occasion has passed
        CloseInterstitial();
        const int base = MatchState::Instance()->bitEarned;
        const int before = ProfileProperties::Instance()->Bit();
        EXPECT_EQ(Active(result()->adsButton5x), m.fiveTimesOffered);
        EXPECT_EQ(Active(result()->adsButton3x), !m.fiveTimesOffered);
        // All three labels are checked, also the one on the hidden offer. A base of 12 reads
        // "Claim 36", "Claim 60" and "Claim 12".
        EXPECT_EQ(result()->labelAds3x->text, "Claim " + std::to_string(base * 3));
        EXPECT_EQ(result()->labelAds5x->text, "Claim " + std::to_string(base * 5));
        EXPECT_EQ(result()->labelNoAds->text, "Claim " + std::to_string(base));
        EXPECT_EQ(result()->labelKilledBy->text, "") << "a win has no killer";

        if (m.watchSeconds > 0) {
            PressOfferAndWatch(m.watchSeconds);
            ++clicks;
            // The event names don't follow the multiplier: "Triple" goes with the 5x offer and
            // "Double" with the 3x one.
            const char* kind = m.fiveTimesOffered ? "Triple" : "Double";
            auto clickEvents = Events(std::string("Click Watch Rewarded Ads ") + kind + " Coin");
            // Calling back() on an empty list is undefined, so the test stops here if no event was
            // logged. Events pile up over the matches, which is why the last one is the one to
            // read.
            ASSERT_FALSE(clickEvents.empty());
            // The click event carries the full multiplied sum, even when the video is then closed
            // early and pays nothing.
            EXPECT_EQ(clickEvents.back()["value"], std::to_string(base * (m.fiveTimesOffered ? 5 : 3)));
        }
        if (m.watchSeconds > 0 && m.watchSeconds < 5.0) {
            // Closed early: nothing happened, the screen waits as it was.
            EXPECT_FALSE(result()->isLeaving());
            EXPECT_EQ(MatchState::Instance()->bitEarned, base);
        }
        // A multiplier of 1 means the screen still waits for a button. After an earned video
        // nothing is pressed, as the reward itself starts the leaving.
        if (m.multiplier == 1) {
            (m.retry ? result()->retryButton : result()->noThanksButton)->Click();
        } else {
            ++successes;
            const char* kind = m.multiplier == 5 ? "Triple" : "Double";
            auto success = Events(std::string("Success Watch Rewarded Ads ") + kind + " Coin");
            ASSERT_FALSE(success.empty());
            EXPECT_EQ(success.back()["value"], std::to_string(base * m.multiplier));
        }
        RunUntilLeft();
        EXPECT_EQ(ProfileProperties::Instance()->Bit(), before + base * m.multiplier);
        EXPECT_EQ(result()->isTripleCoinAds, m.fiveTimesNext);
    }
    EXPECT_EQ(Events("Complete Lose").size(), std::size(matches));
    EXPECT_EQ(Events("Interstitial Show").size(), std::size(matches));
    // This 4 and the two counts below are written out by hand, so a new row in the table means
    // changing them too. Three rows start a video, and two of those watch it to the reward.
    EXPECT_EQ(ads()->intCount, 4) << "one interstitial occasion per end-of-match screen";
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(successes, 2);
}

TEST_F(ResultScreen, WithoutAReadyVideoBothOffersAreHiddenAndAPressOnlyClicks) {
    // The loaded video is used up elsewhere; its replacement is not delivered.
    ads()->ShowRewardedVideo(nullptr, nullptr);
    network->ShowingAd()->Close();
    engine().RunFrames(2);
    // Without this the hidden offers below could have some other cause than the missing video.
    ASSERT_FALSE(ads()->IsRewardedVideoReady());

    WinMatch();
    EXPECT_FALSE(Active(result()->adsButton3x));
    EXPECT_FALSE(Active(result()->adsButton5x));
    // Drops what the match itself recorded, since the list is compared whole and in order: the
    // button sound, then the vibration, and nothing more.
    timeline.Clear();
    result()->Ads();
    EXPECT_EQ(timeline.events, (std::vector<std::string>{ClipName(AudioManager::SFX_CLIP::BUTTON_YES), "vibrate"}));
    EXPECT_FALSE(network->ShowingAd());
    EXPECT_FALSE(result()->isLeaving());
}

TEST_F(ResultScreen, TheMidMatchFormOffersSkipWhileTheMatchRunsAndAddsNothing) {
    KnockedOutFirst();
    // The starting values are read after the knock-out, so the later differences cover only what
    // the two forms of the screen add.
    const int xpBefore = ProfileProperties::Instance()->CurrentXpPoint(), dailyXpBefore = ProfileProperties::Instance()->DailyCollectXp(), bitBefore = ProfileProperties::Instance()->Bit();
    const int occasions = ads()->intCount;
    EXPECT_FALSE(Active(result()->endGameUI));
    EXPECT_TRUE(Active(result()->titleKnockedOut));
    EXPECT_EQ(result()->labelRank->text, "#" + std::to_string(MatchState::Instance()->rankPlayer));
    // Only the colour tag is looked for, so the check holds whichever rival made the knock-out.
    EXPECT_NE(result()->labelKilledBy->text.find("<color=red>"), std::string::npos);

    // No way out but Skip while the others fight on.
    result()->NoThanks();
    // The methods are called directly, not through their buttons, so it is the methods themselves
    // that must refuse while the match runs.
    result()->Retry();
    RunSeconds(1.5);
    EXPECT_FALSE(result()->isLeaving());
    EXPECT_EQ(ProfileProperties::Instance()->CurrentXpPoint(), xpBefore);
    EXPECT_EQ(ProfileProperties::Instance()->DailyCollectXp(), dailyXpBefore);
    EXPECT_EQ(ads()->intCount, occasions);
    ASSERT_TRUE(MatchState::Instance()->isGameplay) << "the rivals still fight";

    result()->skipButton->Click();
    ASSERT_TRUE(RunUntil([this] { return EndFormUp(); }));
    EXPECT_FALSE(Active(result()->skipButton));
    // The experience and the interstitial occasion are checked only after this wait, not at the
    // moment the end form appears.
    RunSeconds(1.5);
    const int gained = MatchState::Instance()->xpGained;
    EXPECT_EQ(ProfileProperties::Instance()->DailyCollectXp(), dailyXpBefore + gained);
    // One occasion for the whole match, although the screen came up in two forms.
    EXPECT_EQ(ads()->intCount, occasions + 1);

    // A Skip that still arrives finds the match over: no second end, no second experience.
    result()->SkipBattle();
    RunSeconds(3.0);
    // Looks at the end sequence itself, so a second end would be noticed even if it added no
    // experience.
    EXPECT_FALSE(MatchState::Instance()->endGameSequence.IsRunning());
    EXPECT_EQ(ProfileProperties::Instance()->DailyCollectXp(), dailyXpBefore + gained);
    EXPECT_TRUE(EndFormUp());
    result()->NoThanks();
    RunUntilLeft();
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), bitBefore + MatchState::Instance()->bitEarned);
}

TEST_F(ResultScreen, SkipGoesAwayWhenTheMatchEndsBehindTheMidMatchForm) {
    KnockedOutFirst();
    const int dailyXpBefore = ProfileProperties::Instance()->DailyCollectXp();
    std::vector<Gyro*> rivals = Enemies();
    ASSERT_GE(rivals.size(), 2u);
    // Starts at 1 because rivals[0] makes all the knock-outs and is left as the last one standing.
    // With three rivals, the second and third go out and the match ends without Skip.
    for (size_t i = 1; i < rivals.size(); ++i) KnockOut(rivals[i], rivals[0]);
    // A single frame is enough: Skip must be gone before the end form has replaced the mid-match
    // one.
    engine().RunFrame();
    EXPECT_FALSE(Active(result()->skipButton));
    ASSERT_TRUE(RunUntil([this] { return EndFormUp(); }));
    EXPECT_FALSE(Active(result()->skipButton));
    EXPECT_TRUE(Active(result()->titleLose));
    // The killer is still named on the end form, where a won match leaves this label empty.
    EXPECT_EQ(result()->labelKilledBy->text.find("<color=red>") != std::string::npos, true);
    RunSeconds(1.5);
    EXPECT_EQ(ProfileProperties::Instance()->DailyCollectXp(), dailyXpBefore + MatchState::Instance()->xpGained);
}

}  // namespace

// The back key on the result screen does nothing; over a full-screen ad it closes the ad as its
// close button does, and goes no further: the screen stays, and a video closed early pays nothing.
TEST_F(ResultScreen, TheBackKeyLeavesTheResultAloneAndClosesAnAdOnTopOfIt) {
    ads()->intCount = 2;  // this match's end is an occasion for the interstitial
    WinMatch();
    const int bit = ProfileProperties::Instance()->Bit();
    PressBack();
    EXPECT_EQ(ui()->currentState, MENU::RESULT);
    EXPECT_FALSE(network->ShowingAd());
    EXPECT_FALSE(result()->isLeaving());

    // PressOfferAndWatch isn't used here, because the video has to stay open for the back key to
    // close it.
    eng::UiButton* offer = result()->isTripleCoinAds ? result()->adsButton5x : result()->adsButton3x;
    ASSERT_TRUE(Active(offer));
    offer->Click();
    // Stops the test before the pointer is used below, as ShowingAd gives null when no ad is up.
    ASSERT_TRUE(network->ShowingAd());
    EXPECT_EQ(network->ShowingAd()->format(), eng::AdFormat::Rewarded);
    networkNow += 2.0;  // not watched to its reward
    DeliverAds();
    PressBack();
    DeliverAds();
    engine().RunFrames(2);
    EXPECT_FALSE(network->ShowingAd()) << "the back key did not close the video";
    EXPECT_EQ(ui()->currentState, MENU::RESULT);
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), bit) << "nothing paid for a video closed early";
    EXPECT_TRUE(EndFormUp());
    EXPECT_FALSE(result()->isLeaving());

    // The video closed early doesn't use up the interstitial; it still comes up over the same
    // waiting screen.
    ASSERT_TRUE(RunUntil([this] { return network->ShowingAd() != nullptr; }, 90)) << "no interstitial";
    EXPECT_EQ(network->ShowingAd()->format(), eng::AdFormat::Interstitial);
    PressBack();
    DeliverAds();
    engine().RunFrames(2);
    EXPECT_FALSE(network->ShowingAd()) << "the back key did not close the interstitial";
    EXPECT_TRUE(EndFormUp());
    EXPECT_FALSE(result()->isLeaving());

    // Leaving must still work after both ads were closed by the back key.
    result()->noThanksButton->Click();
    RunUntilLeft();
    EXPECT_EQ(ProfileProperties::Instance()->Bit(), bit + MatchState::Instance()->bitEarned) << "the plain coins, not multiplied";
}
