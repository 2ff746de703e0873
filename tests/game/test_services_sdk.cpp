/*
 * Checks SDKController together with the services it drives: event analytics, game analytics,
 * install attribution, social sign-in and the list of promoted apps. A controller reads the cached
 * app list when it is created and starts its services in its first frame, so each test provides
 * services and cache first and changes the controller's fields between those two points or after
 * them. A fetch wraps the server's array, checks it, and only then replaces both the list and the
 * cache. Results are read back from the files the services write, from the settings store and from
 * the captured log. Fetches go to a real local HTTP server where the transfer matters, and to a
 * recorder where only the address does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/curl/CurlWebRequests.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/RecordingWebRequests.h"
#include "engine/platform/analytics/EventAnalytics.h"
#include "engine/platform/analytics/GameAnalyticsService.h"
#include "engine/platform/analytics/InstallAttribution.h"
#include "engine/platform/social/SocialService.h"
#include "game/core/SingletonComponent.h"
#include "game/services/GameAnalytics.h"
#include "game/services/SDKController.h"
#include "game/services/ServiceSettings.h"
#include "ServicesSupport.h"

namespace {

using nlohmann::json;
using services_test::ReadRecords;

// A game with the event analytics service whose dependency check waits for the test.
struct SdkFixture : services_test::ServicesFixture {
    // The engine owns the services; these pointers only give the tests access to them.
    eng::MemorySettingsStore* store = nullptr;
    eng::EventAnalytics* analytics = nullptr;

    void SetUp() override {
        ServicesFixture::SetUp();
        store = engine.Provide<eng::SettingsStore, eng::MemorySettingsStore>(std::make_unique<eng::MemorySettingsStore>());
    }
    // Not part of SetUp, so that tests with no interest in analytics run without the service. The
    // result passed in is what the check reports once it is released.
    void ProvideAnalytics(eng::EventAnalytics::DependencyStatus result = eng::EventAnalytics::DependencyStatus::Available) {
        eng::EventAnalytics::Settings s;
        // Keeps the check open until ReleaseCheck, so a test can send events before it has
        // finished.
        s.holdCheck = true;
        s.checkResult = result;
        analytics = engine.Provide<eng::EventAnalytics, eng::EventAnalytics>(
            std::make_unique<eng::EventAnalytics>(dir.path / "events.jsonl", s));
    }
    // Reads the whole file again on each call, so it shows what has been written up to that
    // moment.
    std::vector<json> Events() { return ReadRecords(dir.path / "events.jsonl"); }
};

TEST_F(SdkFixture, InstanceCreatesTheControllerWhichCapsTheFrameRateAndHoldsTheAdsManager) {
    // Set to another value first, so the 30 read below can only come from the controller. No frame
    // is run, so the cap is applied at creation.
    eng::Time::SetTargetFrameRate(60);
    SDKController* sdk = SDKController::Instance();
    ASSERT_TRUE(sdk);
    EXPECT_EQ(sdk->gameObject()->name, "SDKController");
    EXPECT_EQ(eng::Time::targetFrameRate(), 30);
    EXPECT_TRUE(sdk->adsManager);
    EXPECT_EQ(sdk->platform, 1);
    // A second call finds the first controller and adds no other to the scene.
    EXPECT_EQ(SDKController::Instance(), sdk);
    EXPECT_EQ(eng::FindObjectsOfType<SDKController>().size(), 1u);
}

TEST_F(SdkFixture, EventsBeforeTheDependencyCheckAreDroppedAndValuesAreTexts) {
    ProvideAnalytics();
    SDKController* sdk = SDKController::Instance();
    // Sent while the check is still open. It is dropped and not kept for later, which the count of
    // events below confirms.
    SDKController::SendAnalyticEvent("Start Battle", "Level PLayer", 3);
    EXPECT_FALSE(sdk->isAnalyticsReady());
    analytics->ReleaseCheck();  // completes on the analytics thread
    EXPECT_TRUE(sdk->isAnalyticsReady());

    // Too large for 32 bits, so a value narrowed on its way would come out as a different text.
    const int64_t big = -9000000000;
    SDKController::SendAnalyticEvent("Sfx", "Sfx", true);
    SDKController::SendAnalyticEvent("Vibrate", "Vibrate", false);
    SDKController::SendAnalyticEvent("Battle Win", "Level PLayer", 42);
    SDKController::SendAnalyticEvent("Big", "n", big);
    SDKController::SendAnalyticEvent("Buy Gyro", "GyroId", std::string("GD004"));
    // A string literal converts to bool more readily than to std::string in overload resolution,
    // so this call checks that it is still sent as text and not as \"True\".
    SDKController::SendAnalyticEvent("Claim Mission", "Mission", "Win 3 Get 100");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Sfx", "True"}, {"Vibrate", "False"}, {"Battle Win", "42"},
        {"Big", "-9000000000"}, {"Buy Gyro", "GD004"}, {"Claim Mission", "Win 3 Get 100"}};
    const auto events = Events();
    // Asserted before the loop, which indexes events by the positions in expected.
    ASSERT_EQ(events.size(), expected.size());  // "Start Battle" was lost
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i]["name"], expected[i].first);
        EXPECT_EQ(events[i]["value"], expected[i].second);
    }
    EXPECT_EQ(events[2]["parameter"], "Level PLayer");
}

TEST_F(SdkFixture, FailedDependencyCheckWritesOneErrorAndDropsEverything) {
    ProvideAnalytics(eng::EventAnalytics::DependencyStatus::UnavailableMissing);
    // The controller must exist before the check is released, as it is the one that reports the
    // failure.
    SDKController::Instance();
    analytics->ReleaseCheck();
    SDKController::SendAnalyticEvent("Sfx", "Sfx", true);
    EXPECT_TRUE(Events().empty());
    const auto errors = log.Of(eng::Log::Level::Error);
    // Just one error, although an event was sent after the failure: dropping events is not logged
    // as an error each time.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("UnavailableMissing"), std::string::npos);
}

TEST_F(SdkFixture, StartInitialisesGameAnalyticsAndAttributionWithoutLoggingTheKey) {
    auto* ga = engine.Provide<eng::GameAnalyticsService, eng::GameAnalyticsService>(
        std::make_unique<eng::GameAnalyticsService>(dir.path / "ga.jsonl"));
    auto* attribution = engine.Provide<eng::InstallAttribution, eng::InstallAttribution>(
        std::make_unique<eng::InstallAttribution>(dir.path / "attribution.jsonl"));
    SDKController* sdk = SDKController::Instance();
    // Set after creation and before the first frame, because the frame is what starts attribution
    // with this key.
    sdk->ATTRIBUTION_SDK_KEY = "key-that-must-stay-secret";
    engine.RunFrame();
    EXPECT_TRUE(ga->initialized());
    EXPECT_TRUE(attribution->started());
    // Both kinds of event end up in the same file in the order they were sent. The status becomes
    // part of the name, as in \"Progression Complete\", and the whole number 1 is stored as a
    // value equal to 1.0.
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Complete, "Rank Player", "2");
    GameAnalytics::NewDesignEvent("Interstitial Show", 1);
    const auto records = ReadRecords(dir.path / "ga.jsonl");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["name"], "Progression Complete");
    EXPECT_EQ(records[1]["value"], 1.0);
    EXPECT_FALSE(log.Has("key-that-must-stay-secret"));
}

TEST_F(SdkFixture, SocialSignInReportsTheAchievement) {
    // The service is set up with a single achievement, which is where the 1 in the log line below
    // comes from.
    auto* social = engine.Provide<eng::SocialService, eng::SocialService>(
        std::make_unique<eng::SocialService>(dir.path / "social.json", eng::SocialService::Settings{true, {"Achievement01"}}));
    // No frame is run afterwards, so signing in, loading the achievements and reporting progress
    // all finish within this call.
    SDKController::Instance()->LoginSocial();
    EXPECT_TRUE(social->IsAuthenticated());
    EXPECT_EQ(social->ProgressOf("Achievement01"), 100.0);
    EXPECT_TRUE(log.Has("Authenticated, checking achievements"));
    EXPECT_TRUE(log.Has("Got 1 achievements"));
    EXPECT_TRUE(log.Has("Successfully reported achievement progress"));
}

// ---- Cross-promotion ----------------------------------------------------------------------

const char* kOneApp =
    R"([{"Platform":1,"Package":"com.qz.tarvo.other","Title":"Other","Description":"d","URL":"https://play.example/other","VideoURL":"https://cdn.example/v.mp4"}])";

// Adds a local HTTP server and the curl-based web service, so that requests, status lines and
// bodies pass through a real transfer.
struct CrossPromotionFixture : SdkFixture {
    services_test::LocalHttpServer server;
    eng::CurlWebRequests* web = nullptr;
    SDKController* sdk = nullptr;

    void SetUp() override {
        SdkFixture::SetUp();
        web = engine.Provide<eng::WebRequests, eng::CurlWebRequests>(std::make_unique<eng::CurlWebRequests>());
        // The pump is given a reference to the web service, which therefore has to be created
        // first.
        engine.Provide<services_test::WebPump, services_test::WebPump>(std::make_unique<services_test::WebPump>(*web));
    }
    // The cache is written before the controller is added, because it is read only at creation.
    // The controller is added directly and not through Instance, so a test can create a second one
    // later to stand for the next run.
    void MakeController(const std::string& cached = "") {
        if (!cached.empty()) store->Set(SDKController::kCacheKey, cached);
        sdk = engine.scene().CreateObject("SDKController")->AddComponent<SDKController>();
        engine.RunFrame();  // started without an endpoint: the fetches below are the test's
        sdk->urlAds = server.Base() + SDKController::kCrossPromotionPath;
        // Contains a space, an ampersand and an equals sign, each of which would change the query
        // if sent as it is.
        sdk->packageApp = "com.qz.tarvo.gyro arena&x=1";
        // A small limit, so that a body of about 5000 bytes is already too large.
        sdk->crossPromotionMaxBytes = 4096;
    }
    // True means only that the sequence ended in time, whether the answer was accepted or not.
    // Whether it was accepted is told by isLoaded.
    bool Fetch() {
        sdk->LoadCPVideo();
        return services_test::RunFramesUntil(engine, [&] { return !sdk->loadSequence.IsRunning(); });
    }
};

TEST_F(CrossPromotionFixture, RequestsTheEndpointWithTheEncodedQueryAndCachesTheWrappedBody) {
    MakeController();
    server.SetReply({"200 OK", kOneApp});
    ASSERT_TRUE(Fetch());
    ASSERT_EQ(server.Targets().size(), 1u);
    // The space becomes %20, the ampersand %26 and the equals sign %3D. A bare ampersand would end
    // the package name and begin a parameter of its own.
    EXPECT_EQ(server.Targets()[0], "/crosspromotion/serve_ads_video.php?pkg=com.qz.tarvo.gyro%20arena%26x%3D1&plt=1");
    EXPECT_TRUE(sdk->isLoaded);
    ASSERT_EQ(sdk->cpApps.Apps().size(), 1u);
    const B_App& app = sdk->cpApps.Apps()[0];
    EXPECT_EQ(app.AppPlatform(), 1);
    EXPECT_EQ(app.AppTitle(), "Other");
    EXPECT_EQ(app.AppURL(), "https://play.example/other");
    EXPECT_EQ(app.videoURL, "https://cdn.example/v.mp4");
    // The server sends a bare array, but the cache holds an object with the array under \"apps\",
    // the same form that is read back at creation.
    EXPECT_EQ(store->GetOr("cpvideo", ""), std::string("{\"apps\":") + kOneApp + "}");
    // The cache was also flushed, not only set in the store.
    EXPECT_GT(store->FlushCount(), 0);

    // The next run reads the cache at creation.
    auto* again = engine.scene().CreateObject("again")->AddComponent<SDKController>();
    ASSERT_EQ(again->cpApps.Apps().size(), 1u);
    EXPECT_EQ(again->cpApps.Apps()[0].AppPackage(), "com.qz.tarvo.other");
}

TEST_F(CrossPromotionFixture, AnEmptyArrayLeavesAnEmptyList) {
    // Starts with one cached app, so an empty list afterwards shows that the answer replaced it.
    // An empty array is a valid answer, unlike a failed one.
    MakeController(std::string("{\"apps\":") + kOneApp + "}");
    ASSERT_EQ(sdk->cpApps.Apps().size(), 1u);
    server.SetReply({"200 OK", "[]"});
    ASSERT_TRUE(Fetch());
    EXPECT_TRUE(sdk->isLoaded);
    EXPECT_TRUE(sdk->cpApps.Apps().empty());
    EXPECT_EQ(store->GetOr("cpvideo", ""), "{\"apps\":[]}");
}

TEST_F(CrossPromotionFixture, BadOrFailedAnswersLeaveTheListAndTheCacheAsTheyWereWithOneWarning) {
    struct Case {
        const char* name;
        services_test::LocalHttpServer::Reply reply;
    };
    // Each case fails for one reason. The body of the server error is a valid empty array, so only
    // the status can reject it. The oversize body is valid too, 5000 spaces between brackets, and
    // only its 5002 bytes against the limit of 4096 stop it.
    const std::vector<Case> cases = {
        {"garbage", {"200 OK", "<html>oops</html>"}},
        {"truncated", {"200 OK", "[{\"Title\":\"x\""}},
        {"object instead of array", {"200 OK", "{\"Title\":\"x\"}"}},
        {"wrong field type", {"200 OK", "[{\"Platform\":\"one\"}]"}},
        {"entry not an object", {"200 OK", "[1,2]"}},
        {"server error", {"500 Internal Server Error", "[]"}},
        {"oversize body", {"200 OK", "[" + std::string(5000, ' ') + "]"}},
    };
    const std::string cached = std::string("{\"apps\":") + kOneApp + "}";
    MakeController(cached);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log gathers messages over all the cases, so the warnings are counted from here for
        // each one.
        const size_t warningsBefore = log.Of(eng::Log::Level::Warning).size();
        server.SetReply(c.reply);
        ASSERT_TRUE(Fetch());
        EXPECT_FALSE(sdk->isLoaded);
        // Still the app from the cache: a rejected answer must not clear the list or leave it half
        // filled.
        ASSERT_EQ(sdk->cpApps.Apps().size(), 1u);
        EXPECT_EQ(store->GetOr("cpvideo", ""), cached);
        EXPECT_EQ(log.Of(eng::Log::Level::Warning).size(), warningsBefore + 1);
    }
}

TEST_F(CrossPromotionFixture, EntriesWithoutAWebAddressAreDroppedWhenTheListIsRead) {
    const std::string entry =
        R"({"Platform":1,"Package":"p","Title":"T","Description":"d","URL":"%s","VideoURL":"%s"})";
    // Fills the first placeholder with the page address. The next search then finds the second
    // one, as long as the address itself contains no %s.
    const auto row = [&](const std::string& url, const std::string& video) {
        std::string r = entry;
        r.replace(r.find("%s"), 2, url);
        r.replace(r.find("%s"), 2, video);
        return r;
    };
    // Of the five entries, a and d stay. The second and third have a page address that is neither
    // http nor https, and the fourth has a good page but an ftp video. An empty video address is
    // accepted, as d shows, so only one that is present and of another kind drops the entry.
    const std::string body = "[" + row("https://play.example/a", "https://cdn.example/a.mp4") + "," +
                             row("javascript:alert(1)", "https://cdn.example/b.mp4") + "," +
                             row("file:///etc/passwd", "") + "," + row("http://play.example/c", "ftp://cdn.example/c") +
                             "," + row("http://play.example/d", "") + "]";
    MakeController();
    server.SetReply({"200 OK", body});
    ASSERT_TRUE(Fetch());
    ASSERT_EQ(sdk->cpApps.Apps().size(), 2u);
    EXPECT_EQ(sdk->cpApps.Apps()[0].AppURL(), "https://play.example/a");
    EXPECT_EQ(sdk->cpApps.Apps()[1].AppURL(), "http://play.example/d");
    // The cache keeps the body as it came; reading it back drops the same entries.
    auto* again = engine.scene().CreateObject("again")->AddComponent<SDKController>();
    EXPECT_EQ(again->cpApps.Apps().size(), 2u);
}

TEST_F(CrossPromotionFixture, ASlowServerDoesNotHoldUpTheFrames) {
    MakeController();
    server.SetReply({"200 OK", kOneApp});
    // Held before the request is made, so the answer cannot slip in early.
    server.Hold(true);
    sdk->LoadCPVideo();
    const uint64_t start = eng::Time::frameCount();
    // Waits until the request has reached the server. Otherwise the 30 frames might pass before
    // anything was outstanding.
    ASSERT_TRUE(services_test::RunFramesUntil(engine, [&] { return !server.Targets().empty(); }));
    engine.RunFrames(30);  // each frame returns while the answer is outstanding
    EXPECT_GE(eng::Time::frameCount(), start + 30);
    // The fetch is neither given up nor taken as done while the server is silent.
    EXPECT_TRUE(sdk->loadSequence.IsRunning());
    EXPECT_FALSE(sdk->isLoaded);
    server.Hold(false);
    ASSERT_TRUE(services_test::RunFramesUntil(engine, [&] { return !sdk->loadSequence.IsRunning(); }));
    EXPECT_TRUE(sdk->isLoaded);
}

TEST_F(SdkFixture, OnlyHttpsOrLocalTestAddressesAreRequested) {
    // Keeps a list of the requests it is given, so the test can tell which addresses were let
    // through without contacting them.
    auto* web = engine.Provide<eng::WebRequests, eng::RecordingWebRequests>(std::make_unique<eng::RecordingWebRequests>());
    struct Case {
        std::string url;
        bool allowed;
    };
    // Plain http is accepted for the local machine only. In the fourth case the part before the @
    // is user information and the host is evil.example, so an address that merely begins like the
    // local one is refused. An empty address sends nothing either.
    const std::vector<Case> cases = {
        {"https://promo.example.com/crosspromotion/serve_ads_video.php", true},
        {"http://127.0.0.1:8080/crosspromotion/serve_ads_video.php", true},
        {"http://promo.example.com/crosspromotion/serve_ads_video.php", false},
        {"http://127.0.0.1@evil.example/crosspromotion/serve_ads_video.php", false},
        {"file:///etc/passwd", false},
        {"ftp://promo.example.com/x", false},
        {"", false},
    };
    // No frame is run in this test, so the requests counted are those of the direct calls below.
    auto* sdk = engine.scene().CreateObject("SDKController")->AddComponent<SDKController>();
    sdk->packageApp = "p";
    for (const Case& c : cases) {
        // The recorder's list grows from case to case, so each one compares with the count just
        // before it.
        const size_t before = web->sent().size();
        sdk->urlAds = c.url;
        sdk->LoadCPVideo();
        EXPECT_EQ(web->sent().size(), before + (c.allowed ? 1 : 0)) << c.url;
        if (c.allowed) {
            EXPECT_EQ(web->sent().back().url, c.url + "?pkg=p&plt=1");
        }
    }
}

TEST_F(SdkFixture, UnreadableCacheIsIgnoredWithAWarning) {
    // Broken off in the middle, so it cannot be parsed. The controller still comes up, with an
    // empty list.
    store->Set("cpvideo", "{\"apps\": 12");
    auto* sdk = engine.scene().CreateObject("SDKController")->AddComponent<SDKController>();
    EXPECT_TRUE(sdk->cpApps.Apps().empty());
    EXPECT_TRUE(log.Has("Cross-promotion cache ignored"));
}

TEST_F(SdkFixture, TheListIsFetchedAtStartOnlyWhenAnEndpointIsSet) {
    auto* web = engine.Provide<eng::WebRequests, eng::RecordingWebRequests>(std::make_unique<eng::RecordingWebRequests>());
    // A reference to the settings shared by the whole test program, so the copy on the next line
    // is needed to put them back.
    ServiceSettings& settings = ServiceSettings::Current();
    const ServiceSettings saved = settings;
    settings.crossPromotionServer = "";
    engine.scene().CreateObject("a")->AddComponent<SDKController>();
    engine.RunFrame();
    EXPECT_TRUE(web->sent().empty());
    // Ends in a slash, while the address expected below has just one slash before the path.
    settings.crossPromotionServer = "https://promo.example.com/";
    engine.scene().CreateObject("b")->AddComponent<SDKController>();
    engine.RunFrame();
    // Restored before the assertion, because a failed ASSERT leaves the test at once and later
    // tests would run with the changed server.
    settings = saved;
    // The first controller is still in the scene during the second frame, but it does not start
    // again, so the one request belongs to the second.
    ASSERT_EQ(web->sent().size(), 1u);
    // Searching backwards from position 0 can match only at the beginning, so this checks the
    // start of the address and leaves the package name open.
    EXPECT_EQ(web->sent()[0].url.rfind("https://promo.example.com/crosspromotion/serve_ads_video.php?pkg=", 0), 0u);
}

}  // namespace
