/*
 * Exercises LocalAdNetwork through its public calls: loading, showing, closing and destroying ads,
 * and the callbacks these produce. Most tests switch on manual delivery and own the clock, so a
 * result arrives only when the test has moved the time far enough and calls DeliverPending. Seen
 * collects the callbacks as an ordered list of words together with the thread each ran on, which
 * lets a test compare a whole sequence at once. The last test leaves delivery to the network's own
 * thread and therefore waits on a condition variable instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/ads/LocalAdNetwork.h"

namespace {

using eng::AdError;
using eng::AdFormat;
using eng::AdNetworkSettings;
using eng::FullScreenAd;
using eng::LocalAdNetwork;

// A network in manual delivery with a time the test moves.
struct ManualNetwork {
    double now = 100.0;
    LocalAdNetwork network;
    // The clock lambda reads this object's own time through its this pointer, so a ManualNetwork
    // has to stay where it was built. The time is declared before the network and is thus set
    // before the network can ask for it.
    explicit ManualNetwork(AdNetworkSettings s = {}) : network(WithManual(s), [this] { return now; }) {}
    static AdNetworkSettings WithManual(AdNetworkSettings s) {
        s.manualDelivery = true;
        return s;
    }
};

// What the callbacks saw, and on which thread.
struct Seen {
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    std::shared_ptr<FullScreenAd> ad;
    std::optional<AdError> error;
    // Runs on the network's callback thread as well as the test's, hence the lock; events and
    // threads grow together, so equal indexes belong to the same callback.
    void Add(const std::string& e) {
        std::lock_guard lock(mutex);
        events.push_back(e);
        threads.push_back(std::this_thread::get_id());
    }
    LocalAdNetwork::LoadCallback Loader() {
        return [this](std::shared_ptr<FullScreenAd> a, std::optional<AdError> e) {
            ad = std::move(a);
            error = e;
            // Added after the ad and the error are set, so the recorded word matches what they
            // hold; a null ad counts as a failure.
            Add(ad ? "loaded" : "failed");
        };
    }
    // Needs a loaded ad, since it is dereferenced without a check; call it after a successful
    // delivery.
    void Subscribe() {
        ad->AddClosedHandler([this] { Add("closed"); });
        ad->AddFailedToShowHandler([this](const AdError& e) { Add("failed to show: " + e.message); });
    }
};

// Loads a full-screen ad of `format`, delivers what is due and has `seen` follow the ad.
void LoadAndFollow(ManualNetwork& m, AdFormat format, const std::string& unit, Seen& seen) {
    if (format == AdFormat::Rewarded)
        m.network.LoadRewarded(unit, seen.Loader());
    else
        m.network.LoadInterstitial(unit, seen.Loader());
    // The settings must have zero latency and a certain fill: with the default 1 s nothing would
    // be due here, and Subscribe would meet a null ad.
    m.network.DeliverPending();
    seen.Subscribe();
}

TEST(AdNetwork, LoadResultsWaitForTheirLatencyAndArriveOnAnotherThread) {
    ManualNetwork m;  // 1 s latency by default
    Seen seen;
    m.network.LoadInterstitial("unit-i", seen.Loader());
    // Requested at 100.0 and due at 101.0, so the deliveries at 100.0 and 100.5 return 0 and the
    // one at exactly 101.0 returns 1. Both halves are exact in binary, so the sum hits the due
    // time without rounding.
    EXPECT_EQ(m.network.DeliverPending(), 0);
    m.now += 0.5;
    EXPECT_EQ(m.network.DeliverPending(), 0);
    m.now += 0.5;
    EXPECT_EQ(m.network.DeliverPending(), 1);
    ASSERT_EQ(seen.events, std::vector<std::string>{"loaded"});
    EXPECT_NE(seen.threads[0], std::this_thread::get_id());
    ASSERT_TRUE(seen.ad);
    EXPECT_EQ(seen.ad->format(), AdFormat::Interstitial);
    EXPECT_EQ(seen.ad->unitId(), "unit-i");
    EXPECT_TRUE(seen.ad->CanShowAd());
}

TEST(AdNetwork, FailedLoadsCarryTheirError) {
    struct Case {
        double fill, failure;
        std::string unit;
        int code;
    };
    // Each row isolates one cause: nothing to fill with, a certain failure despite full fill, and
    // an empty unit id with otherwise perfect odds.
    for (const Case& c : {Case{0.0, 0.0, "u", AdError::NoFill}, Case{1.0, 1.0, "u", AdError::Network},
                          Case{1.0, 0.0, "", AdError::InvalidRequest}}) {
        AdNetworkSettings s;
        s.fillRate = c.fill;
        s.failureRate = c.failure;
        s.loadLatencySeconds = 0;
        ManualNetwork m(s);
        Seen seen;
        m.network.LoadRewarded(c.unit, seen.Loader());
        m.network.DeliverPending();
        EXPECT_FALSE(seen.ad);
        ASSERT_TRUE(seen.error);
        EXPECT_EQ(seen.error->code, c.code) << "fill " << c.fill << " failure " << c.failure;
    }
}

TEST(AdNetwork, FillRateIsAShareOfRequests) {
    AdNetworkSettings s;
    s.fillRate = 0.5;
    s.loadLatencySeconds = 0;
    ManualNetwork m(s);
    int filled = 0;
    for (int i = 0; i < 400; ++i)
        m.network.LoadInterstitial("u", [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError>) { filled += ad ? 1 : 0; });
    m.network.DeliverPending();
    // The mean is 400 * 0.5 = 200. For independent draws the standard deviation is sqrt(400 * 0.5
    // * 0.5) = 10, so the limits lie five deviations away and chance hardly ever breaks them.
    EXPECT_GT(filled, 150);
    EXPECT_LT(filled, 250);
    EXPECT_EQ(m.network.LoadsRequested(), 400);
}

TEST(AdNetwork, InterstitialShowsOnceClosesThroughTheCallbackThread) {
    AdNetworkSettings s;
    s.loadLatencySeconds = 0;
    ManualNetwork m(s);
    Seen seen;
    LoadAndFollow(m, AdFormat::Interstitial, "u", seen);

    seen.ad->Show();
    EXPECT_EQ(m.network.ShowingAd(), seen.ad);
    EXPECT_TRUE(seen.ad->IsShowing());
    EXPECT_FALSE(seen.ad->CanShowAd());
    seen.ad->Close();
    // The screen is free as soon as Close returns, although its callback is still queued.
    EXPECT_FALSE(m.network.ShowingAd());
    EXPECT_EQ(seen.events.size(), 1u);  // closed is not delivered inside Close
    m.network.DeliverPending();
    // An ad is good for one showing; the second attempt reports through the failure handler, which
    // also waits for delivery.
    seen.ad->Show();  // already shown
    m.network.DeliverPending();
    const std::vector<std::string> expected = {"loaded", "closed", "failed to show: the ad was already shown"};
    EXPECT_EQ(seen.events, expected);
    for (auto id : seen.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(AdNetwork, OnlyOneFullScreenAdAtATime) {
    AdNetworkSettings s;
    s.loadLatencySeconds = 0;
    ManualNetwork m(s);
    Seen a, b;
    m.network.LoadInterstitial("u", a.Loader());
    m.network.LoadRewarded("r", b.Loader());
    m.network.DeliverPending();
    a.Subscribe();
    b.Subscribe();
    a.ad->Show();
    // The second ad is loaded and could be shown by itself; it is refused only because the first
    // still holds the screen.
    b.ad->Show([](const eng::AdReward&) {});
    m.network.DeliverPending();
    EXPECT_EQ(b.events.back(), "failed to show: another full-screen ad is on screen");
    EXPECT_EQ(m.network.ShowingAd(), a.ad);
    // Destroying the showing ad without closing it must also release the screen.
    a.ad->Destroy();
    EXPECT_FALSE(m.network.ShowingAd());
}

TEST(AdNetwork, RewardedVideoEarnsAfterItsLengthAndNotWhenClosedEarly) {
    struct Case {
        const char* name;
        double closeAfter;       // seconds after Show
        bool deliverAtTheEnd;    // callbacks delivered when the video reaches its end, before the close
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"watched to the end", 7.0, true, {"loaded", "earned", "closed"}},
        {"closed after the end, nothing delivered in between", 6.0, false, {"loaded", "earned", "closed"}},
        {"closed early", 2.0, false, {"loaded", "closed"}},
    };
    for (const Case& c : cases) {
        AdNetworkSettings s;
        s.loadLatencySeconds = 0;
        s.rewardSeconds = 5;
        ManualNetwork m(s);
        Seen seen;
        LoadAndFollow(m, AdFormat::Rewarded, "r", seen);
        int earned = 0;
        seen.ad->Show([&](const eng::AdReward&) {
            ++earned;
            seen.Add("earned");
        });
        // Shown at 100.0 with a 5 s reward, so at 104.9 there is 0.1 s left and nothing earned.
        // The tolerance absorbs the rounding of these decimals.
        m.now += 4.9;
        m.network.DeliverPending();
        EXPECT_EQ(earned, 0) << c.name;
        EXPECT_NEAR(seen.ad->SecondsLeft(), 0.1, 1e-9) << c.name;
        if (c.deliverAtTheEnd) {
            m.now += 0.1;
            m.network.DeliverPending();
            EXPECT_TRUE(seen.ad->RewardReached()) << c.name;
        }
        // Sets the time from the start instead of adding to it. The first two rows close at 107
        // and 106, past the reward at 105; the last goes back from 104.9 to 102, which makes it an
        // early close after 2 s.
        m.now = 100.0 + c.closeAfter;
        seen.ad->Close();
        m.network.DeliverPending();
        m.now += 60;  // a cancelled reward stays cancelled
        m.network.DeliverPending();
        // In the second row the reward falls due without a delivery in between, so this also
        // checks that it is queued ahead of the close.
        EXPECT_EQ(seen.events, c.expected) << c.name;
        // An early close must leave no reward waiting in the queue.
        EXPECT_EQ(m.network.PendingCount(), 0) << c.name;
    }
}

TEST(AdNetwork, BannerAppearsOnceLoadedAndFollowsShowAndHide) {
    ManualNetwork m;
    auto banner = m.network.CreateBanner("b", eng::AdSize::Banner(), eng::AdPosition::Bottom);
    int loaded = 0;
    banner->AddLoadedHandler([&] { ++loaded; });
    banner->LoadAd();
    // LoadAd alone puts nothing on screen; the banner appears at the delivery one second later,
    // without a call to Show.
    EXPECT_TRUE(m.network.VisibleBanners().empty());
    m.now += 1;
    m.network.DeliverPending();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(m.network.VisibleBanners().size(), 1u);
    banner->Hide();
    EXPECT_TRUE(m.network.VisibleBanners().empty());
    banner->Show();
    EXPECT_EQ(m.network.VisibleBanners().front(), banner);
    EXPECT_EQ(banner->size().height, 50);
    banner->Destroy();
    EXPECT_TRUE(m.network.VisibleBanners().empty());
}

TEST(AdNetwork, ThreadedModeDeliversByItselfAndStopsCleanly) {
    AdNetworkSettings s;
    s.loadLatencySeconds = 0.01;
    s.rewardSeconds = 0.02;
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::string> events;
    std::thread::id callbackThread;
    // Writes and notifies under the same mutex that the waiting side uses, so a wait cannot miss
    // an event.
    auto add = [&](const std::string& e) {
        std::lock_guard lock(mutex);
        events.push_back(e);
        callbackThread = std::this_thread::get_id();
        cv.notify_all();
    };
    // Waits for a total count, not for a new event, so one that came before the call still
    // satisfies it. The ten second limit turns a lost callback into a failure instead of a hang.
    auto waitFor = [&](size_t n) {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return events.size() >= n; });
    };
    std::shared_ptr<FullScreenAd> ad;
    {
        // The inner scope destroys the network before the mutex, condition variable and list that
        // its callbacks use.
        LocalAdNetwork network(s);
        network.LoadRewarded("r", [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError>) {
            {
                std::lock_guard lock(mutex);
                // Stored before the event is added, so a test that has seen the first event finds
                // the ad set.
                ad = a;
            }
            add(a ? "loaded" : "failed");
        });
        ASSERT_TRUE(waitFor(1));
        std::shared_ptr<FullScreenAd> loadedAd;
        {
            std::lock_guard lock(mutex);
            loadedAd = ad;
        }
        ASSERT_TRUE(loadedAd);
        EXPECT_NE(callbackThread, std::this_thread::get_id());
        loadedAd->AddClosedHandler([&] { add("closed"); });
        loadedAd->Show([&](const eng::AdReward&) { add("earned"); });
        ASSERT_TRUE(waitFor(2));
        loadedAd->Close();
        ASSERT_TRUE(waitFor(3));
        EXPECT_EQ(events, (std::vector<std::string>{"loaded", "earned", "closed"}));
        // Pending work at shutdown is dropped, not delivered to a dead caller.
        network.LoadInterstitial("i", [&](std::shared_ptr<FullScreenAd>, std::optional<AdError>) { add("late"); });
    }
    EXPECT_EQ(events.size(), 3u);
}

}  // namespace
