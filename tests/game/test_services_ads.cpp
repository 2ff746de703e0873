/*
 * Runs AdsManager against a local ad network and checks interstitials, rewarded videos, the
 * banner, retries of failed loads and the on-screen panels. In most tests the first frame requests
 * the ads, Deliver runs the network's callbacks on a worker thread, and a later frame turns what
 * they left behind into calls to the game's actions. The order of Deliver and RunFrame therefore
 * decides what can be seen at each step. The network's time is a number moved by the test, apart
 * from the engine's frames. The last test lets the network deliver by itself with short real
 * delays.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/ads/LocalAdNetwork.h"
#include "game/core/SingletonComponent.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/services/AdPanelView.h"
#include "game/services/AdsManager.h"
#include "ServicesSupport.h"

namespace {

using services_test::CapturedLog;

// The game's actions for a rewarded video: how often each ran, and when and where the reward came.
struct RewardActions {
    int earned = 0, cancelled = 0;
    uint64_t earnedFrame = 0;
    std::thread::id earnedThread;

    // The returned action holds a pointer to this struct, so the struct must stay where it is for
    // as long as the manager may still call it.
    std::function<void()> Earned() {
        return [this] {
            ++earned;
            earnedFrame = eng::Time::frameCount();
            earnedThread = std::this_thread::get_id();
        };
    }
    std::function<void()> Cancelled() {
        return [this] { ++cancelled; };
    }
};

// An AdsManager over a local ad network in manual delivery: callbacks run on a worker thread
// only when the test delivers them, at a network time the test moves.
struct AdsFixture : ::testing::Test {
    // Declared before the engine, so it is destroyed after it: the network owned by the engine
    // reads this value through its clock function.
    double networkNow = 1000.0;
    eng::Engine engine;
    eng::LocalAdNetwork* network = nullptr;
    AdsManager* ads = nullptr;
    CapturedLog log;

    // Singletons left by an earlier test would otherwise outlive the engine they were made in.
    void SetUp() override {
        SingletonRegistry::ResetAll();
    }
    // The three fields below are overwritten whatever the caller passes. Other settings, such as
    // fillRate, are kept.
    void Make(eng::AdNetworkSettings s = {}) {
        s.manualDelivery = true;
        // With no latency a load is due as soon as it is requested, so the next Deliver brings its
        // result without moving networkNow.
        s.loadLatencySeconds = 0;
        s.rewardSeconds = 5;
        network = engine.Provide<eng::LocalAdNetwork, eng::LocalAdNetwork>(
            std::make_unique<eng::LocalAdNetwork>(s, [this] { return networkNow; }));
        ads = engine.scene().CreateObject("Ads")->AddComponent<AdsManager>();
        engine.RunFrame();  // Start: banner, interstitial, rewarded video requested
    }
    // Returns how many callbacks were delivered, so a test can prove that some really ran.
    int Deliver() { return network->DeliverPending(); }
};

TEST_F(AdsFixture, EveryThirdReadyInterstitialOccasionShowsOneAndUnreadyOnesDoNotCount) {
    Make();
    ads->ShowInterstitial();  // nothing loaded yet
    EXPECT_EQ(ads->intCount, 0);
    Deliver();
    ASSERT_TRUE(ads->IsLoadedInterstitial());
    // Kept so that this ad can still be closed, and told apart from its replacement, once the
    // manager has moved on.
    auto first = ads->interstitial();

    for (int occasion = 1; occasion <= 2; ++occasion) {
        ads->ShowInterstitial();
        EXPECT_EQ(ads->intCount, occasion);
        EXPECT_FALSE(network->ShowingAd());
    }
    ads->ShowInterstitial();
    EXPECT_EQ(ads->intCount, 3);
    EXPECT_EQ(network->ShowingAd(), first);
    ads->ShowInterstitial();  // the ad is on screen: not ready, not counted
    EXPECT_EQ(ads->intCount, 3);

    first->Close();
    Deliver();  // closed -> "HandleAdClosed event received" and a new request, whose load is due too
    EXPECT_TRUE(log.Has("HandleAdClosed event received"));
    auto second = ads->interstitial();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // The count goes on from 3 and is not reset by a showing: occasions 4 and 5 show nothing, and
    // 6 shows the second ad.
    for (int i = 0; i < 2; ++i) ads->ShowInterstitial();
    EXPECT_FALSE(network->ShowingAd());
    ads->ShowInterstitial();
    EXPECT_EQ(ads->intCount, 6);
    EXPECT_EQ(network->ShowingAd(), second);
}

TEST_F(AdsFixture, RewardedVideoCallsTheGameOnceOnTheMainThreadInTheNextFrame) {
    struct Case {
        const char* name;
        double watchSeconds;
        int earned, cancelled;
    };
    // The reward is due after 5 s. Watching 5.5 s earns it, and closing at 2.0 s cancels it.
    for (const Case& c : {Case{"watched", 5.5, 1, 0}, Case{"closed early", 2.0, 0, 1}}) {
        SCOPED_TRACE(c.name);
        eng::Engine fresh;  // a fresh game for each case; the current engine while it lives
        eng::AdNetworkSettings s;
        s.manualDelivery = true;
        s.loadLatencySeconds = 0;
        s.rewardSeconds = 5;
        double now = 0;
        auto* net = fresh.Provide<eng::LocalAdNetwork, eng::LocalAdNetwork>(
            std::make_unique<eng::LocalAdNetwork>(s, [&now] { return now; }));
        auto* manager = fresh.scene().CreateObject("Ads")->AddComponent<AdsManager>();
        fresh.RunFrame();
        net->DeliverPending();
        ASSERT_TRUE(manager->IsRewardedVideoReady());
        auto video = manager->rewardedVideo();

        RewardActions game;
        manager->ShowRewardedVideo(game.Earned(), game.Cancelled());
        EXPECT_EQ(net->ShowingAd(), video);
        EXPECT_FALSE(manager->IsRewardedVideoReady());
        now += c.watchSeconds;
        // Delivered before the close, so that in the watched case the reward arrives while the
        // video is still on screen. The close itself comes with the second delivery.
        net->DeliverPending();
        video->Close();  // the player closes the panel
        net->DeliverPending();
        EXPECT_TRUE(manager->closeRewarded);
        EXPECT_EQ(game.earned + game.cancelled, 0);  // nothing runs on the callback thread

        // The first frame has to run the action, which is why earnedFrame is frameBefore + 1. The
        // second frame would expose an action that runs twice, since the counts are compared
        // exactly.
        const uint64_t frameBefore = eng::Time::frameCount();
        fresh.RunFrame();
        fresh.RunFrame();
        EXPECT_EQ(game.earned, c.earned);
        EXPECT_EQ(game.cancelled, c.cancelled);
        if (c.earned) {
            EXPECT_EQ(game.earnedFrame, frameBefore + 1);
            EXPECT_EQ(game.earnedThread, std::this_thread::get_id());
        }
        // The flag is down again after the reward was paid, so it does not carry over to the
        // replacement video.
        EXPECT_FALSE(manager->claimRewarded);
        // The closed video was replaced by a new one.
        EXPECT_TRUE(manager->IsRewardedVideoReady());
        EXPECT_NE(manager->rewardedVideo(), video);
    }
}

TEST_F(AdsFixture, NoCancelledActionMeansNothingHappensOnAnEarlyClose) {
    Make();
    Deliver();
    int earned = 0;
    // No cancelled action is given. Calling an empty std::function throws, so the manager has to
    // check for one before it calls.
    ads->ShowRewardedVideo([&] { ++earned; }, nullptr);
    // 1 s is short of the 5 s needed for the reward.
    networkNow += 1;
    ads->rewardedVideo()->Close();
    Deliver();
    engine.RunFrame();
    EXPECT_EQ(earned, 0);
    // The frame has used up the close even though there was no action to call.
    EXPECT_FALSE(ads->closeRewarded);
}

TEST_F(AdsFixture, RewardedVideoThatFailsToShowRequestsAnotherAndCallsNoAction) {
    Make();
    Deliver();
    auto video = ads->rewardedVideo();
    ads->ShowInterstitial();  // occasion 1: nothing on screen
    // Skips one occasion: the count would be 1 here, and with 2 the next call is the third and
    // shows the ad.
    ads->intCount = 2;
    ads->ShowInterstitial();  // an interstitial now covers the screen
    ASSERT_TRUE(network->ShowingAd());
    // Taken after the interstitial is up, so the only load counted from here on is the replacement
    // for the video that could not be shown.
    const int loads = network->LoadsRequested();
    int calls = 0;
    // Both actions raise the same counter, so a single zero shows that neither ran.
    ads->ShowRewardedVideo([&] { ++calls; }, [&] { ++calls; });
    Deliver();
    EXPECT_EQ(network->LoadsRequested(), loads + 1);
    engine.RunFrames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(ads->rewardedVideo(), video);
}

TEST_F(AdsFixture, FailedLoadsAreRetriedWithAGrowingDelay) {
    eng::AdNetworkSettings s;
    // No load is ever filled, so each request ends in a failure.
    s.fillRate = 0;
    Make(s);
    Deliver();  // three loads fail
    std::vector<double> delays;
    int loads = network->LoadsRequested();
    // One round is a failed load, the frame that schedules its retry, and the wait until the retry
    // is requested. The Deliver at the end makes that retry fail too, which sets up the next,
    // longer delay. The 5000 frames are a limit that must cover the longest wait of 60 s.
    for (int attempt = 0; attempt < 7; ++attempt) {
        engine.RunFrame();  // takes the failure, schedules the next try
        auto delay = ads->RetryDelay(eng::AdFormat::Interstitial);
        ASSERT_TRUE(delay);
        delays.push_back(*delay);
        ASSERT_TRUE(engine.RunUntil([&] { return network->LoadsRequested() > loads; }, 5000));
        loads = network->LoadsRequested();
        Deliver();
    }
    // The delay doubles from 2 s and is capped at 60: the sixth would be 64 and becomes 60, and
    // the seventh stays there.
    const std::vector<double> expected = {2, 4, 8, 16, 32, 60, 60};
    ASSERT_EQ(delays.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(delays[i], expected[i], 1e-6) << i;
    engine.RunFrame();  // the other kinds back off as well
    // A delay that is present means a retry is waiting for that kind of ad.
    EXPECT_TRUE(ads->RetryDelay(eng::AdFormat::Rewarded));
    EXPECT_TRUE(ads->RetryDelay(eng::AdFormat::Banner));
}

TEST_F(AdsFixture, BannerIsLoadedHiddenAndFollowsShowAndHide) {
    Make();
    Deliver();
    ASSERT_TRUE(ads->bannerView);
    EXPECT_TRUE(ads->bannerView->IsLoaded());
    // Loading alone does not put the banner on screen; only ShowBanner does.
    EXPECT_TRUE(network->VisibleBanners().empty());
    ads->ShowBanner();
    ASSERT_EQ(network->VisibleBanners().size(), 1u);
    EXPECT_EQ(network->VisibleBanners()[0]->position(), eng::AdPosition::Bottom);
    EXPECT_EQ(network->VisibleBanners()[0]->unitId(), ads->BANNER_ANDROID);
    ads->HideBanner();
    EXPECT_TRUE(network->VisibleBanners().empty());
}

TEST_F(AdsFixture, CallbacksAfterTheComponentIsGoneFindNobody) {
    Make();
    ads->ShowInterstitial();
    // Destroyed while its load requests are still unanswered. The frame that follows lets the
    // removal take effect before the results are delivered.
    eng::Destroy(ads->gameObject());
    engine.RunFrame();
    EXPECT_GT(Deliver(), 0);  // the load results arrive, nothing is touched
}

TEST_F(AdsFixture, PanelsShowTheBannerAndTheRewardedVideoWithItsCountdown) {
    Make();
    Deliver();
    AdPanelView* view = eng::FindObjectOfType<AdPanelView>();
    ASSERT_TRUE(view);
    // The view takes over the state of the ads when a frame runs, so each change below is followed
    // by a frame before the panel is checked.
    engine.RunFrame();
    EXPECT_FALSE(view->banner()->activeSelf());
    ads->ShowBanner();
    engine.RunFrame();
    EXPECT_TRUE(view->banner()->activeSelf());
    ads->HideBanner();
    engine.RunFrame();
    EXPECT_FALSE(view->banner()->activeSelf());

    int earned = 0, cancelled = 0;
    ads->ShowRewardedVideo([&] { ++earned; }, [&] { ++cancelled; });
    engine.RunFrame();
    ASSERT_TRUE(view->fullScreen()->activeSelf());
    EXPECT_EQ(view->countdown()->text, "Reward in 5 s");
    EXPECT_FALSE(view->headline()->text.empty());
    networkNow += 2.2;
    engine.RunFrame();
    // 5 - 2.2 leaves 2.8 s, which is shown rounded up as 3.
    EXPECT_EQ(view->countdown()->text, "Reward in 3 s");
    view->closeButton()->Click();  // gives up the reward
    Deliver();
    engine.RunFrame();
    EXPECT_FALSE(view->fullScreen()->activeSelf());
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(earned, 0);

    // The Deliver after the first close also loaded the replacement, so a second video is ready
    // here.
    ads->ShowRewardedVideo([&] { ++earned; }, nullptr);
    // Exactly 5 s is already enough for the reward. It is still paid only after the panel has been
    // closed.
    networkNow += 5;
    Deliver();
    engine.RunFrame();
    EXPECT_EQ(view->countdown()->text, "Reward earned! Close to collect");
    view->closeButton()->Click();
    Deliver();
    engine.RunFrame();
    EXPECT_EQ(earned, 1);
}

// Outside the fixture, because manual delivery is left off: here the network's own thread calls
// back after 0.01 s for a load and 0.05 s for the reward.
TEST(AdsThreaded, RewardReachesTheGameFromARealCallbackThread) {
    SingletonRegistry::ResetAll();
    CapturedLog log;
    eng::Engine engine;
    eng::AdNetworkSettings s;
    s.loadLatencySeconds = 0.01;
    s.rewardSeconds = 0.05;
    auto* network = engine.Provide<eng::LocalAdNetwork, eng::LocalAdNetwork>(std::make_unique<eng::LocalAdNetwork>(s));
    auto* ads = engine.scene().CreateObject("Ads")->AddComponent<AdsManager>();
    ASSERT_TRUE(services_test::RunFramesUntil(engine, [&] { return ads->IsRewardedVideoReady(); }));
    RewardActions game;
    ads->ShowRewardedVideo(game.Earned(), nullptr);
    auto video = network->ShowingAd();
    ASSERT_TRUE(video);
    // The close must wait for the reward. Closed any earlier, the video would count as given up,
    // and with no cancelled action the wait below would run out. The flag is read with load()
    // because another thread sets it.
    ASSERT_TRUE(services_test::RunFramesUntil(engine, [&] { return ads->claimRewarded.load(); }));
    video->Close();
    ASSERT_TRUE(services_test::RunFramesUntil(engine, [&] { return game.earned > 0; }));
    // Extra frames in which a second payment would show up.
    engine.RunFrames(5);
    EXPECT_EQ(game.earned, 1);
    EXPECT_EQ(game.earnedThread, std::this_thread::get_id());
}

}  // namespace
