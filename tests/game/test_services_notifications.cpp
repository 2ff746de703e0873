/*
 * Checks that reminders are scheduled when the application pauses, cleared when it resumes or
 * starts, and filled with a matching title and body. The manager draws one message in its first
 * frame and on a pause hands three reminders to the notification service, which keeps them in a
 * JSON file and tells scheduled from displayed ones by a clock the test moves. The messages must
 * be in place before that first frame, as nothing is drawn again before the pause. The last test
 * reads the message file that ships with the game.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/LocalFile.h"
#include "engine/platform/notifications/LocalNotificationService.h"
#include "game/core/SingletonComponent.h"
#include "game/services/LocalNotificationManager.h"
#include "game/services/ServiceSettings.h"
#include "ServicesSupport.h"

namespace {

using namespace std::chrono_literals;

// A fixed start, so that fire times can be compared exactly.
const eng::WallTime kStart = eng::WallTime(std::chrono::seconds(1767225600));

// The two lists may differ in length, which some tests use to leave a title without a body.
PushNotificationMessages Messages(std::vector<std::string> titles, std::vector<std::string> bodies) {
    PushNotificationMessages m;
    m.pushNotificationProperty.t = std::move(titles);
    m.pushNotificationProperty.b = std::move(bodies);
    return m;
}

struct NotificationFixture : services_test::ServicesFixture {
    eng::ManualClock* clock = nullptr;
    eng::LocalNotificationService* service = nullptr;
    LocalNotificationManager* manager = nullptr;

    void SetUp() override {
        ServicesFixture::SetUp();
        // A fixed seed makes the drawn message the same on each run.
        eng::Random::Shared().Seed(7);
        // The clock comes first because the service is given a pointer to it.
        clock = engine.Provide<eng::Clock, eng::ManualClock>(std::make_unique<eng::ManualClock>(kStart));
        service = engine.Provide<eng::LocalNotificationService, eng::LocalNotificationService>(
            std::make_unique<eng::LocalNotificationService>(dir.path / "notifications.json", clock));
    }
    void Make(PushNotificationMessages messages) {
        manager = LocalNotificationManager::Instance();
        manager->messages = std::move(messages);
        engine.RunFrame();  // Start: clear, draw a message
    }
    // Keeps the service's own order, so the comparisons in the tests also check that the earliest
    // reminder comes first.
    std::vector<eng::WallTime> FireTimes() {
        std::vector<eng::WallTime> out;
        for (const auto& n : service->Scheduled()) out.push_back(n.fireTime);
        return out;
    }
};

TEST_F(NotificationFixture, PausingSchedulesThreeRemindersAndPausingAgainReplacesThem) {
    Make(Messages({"T0", "T1", "T2"}, {"B0", "B1", "B2"}));
    engine.SetApplicationPaused(true);
    EXPECT_EQ(FireTimes(), (std::vector<eng::WallTime>{kStart + 24h, kStart + 48h, kStart + 72h}));
    for (const auto& n : service->Scheduled()) {
        EXPECT_EQ(n.channelId, LocalNotificationManager::ANDROID_CHANNEL_ID);
        // Must hold before the next line: substr(1) throws on an empty title. For \"T1\" it gives
        // \"1\", and the body has to be \"B1\".
        ASSERT_EQ(n.title.size(), 2u);
        EXPECT_EQ(n.text, "B" + n.title.substr(1));  // title i goes with body i
    }
    ASSERT_EQ(service->Channels().size(), 1u);
    const eng::NotificationChannel& channel = service->Channels()[0];
    EXPECT_EQ(channel.id, "com.qz.tarvo.sdk.ANDROID");
    EXPECT_EQ(channel.name, "Tarvo Channel");
    EXPECT_EQ(channel.description, "This channel for Tarvo Games");
    EXPECT_EQ(channel.importance, 4);
    EXPECT_FALSE(channel.enableVibration || channel.canShowBadge || channel.enableLights || channel.canBypassDnd);
    EXPECT_TRUE(log.Has("setOneDay Notification"));

    engine.SetApplicationPaused(false);
    // An hour passes between the pauses, so old and new reminders have different times. All three
    // move by one hour, and reminders that had not been replaced would make the list longer than
    // three.
    clock->Advance(1h);
    engine.SetApplicationPaused(true);
    EXPECT_EQ(FireTimes(), (std::vector<eng::WallTime>{kStart + 25h, kStart + 49h, kStart + 73h}));
}

TEST_F(NotificationFixture, ResumingCancelsScheduledAndShownReminders) {
    Make(Messages({"T0"}, {"B0"}));
    engine.SetApplicationPaused(true);
    // After 30 h the 24 h reminder is out, and those at 48 h and 72 h are still to come.
    clock->Advance(30h);  // the first one has fired and sits in the tray
    EXPECT_EQ(service->Displayed().size(), 1u);
    EXPECT_EQ(service->Scheduled().size(), 2u);
    engine.SetApplicationPaused(false);
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_TRUE(service->Displayed().empty());
    EXPECT_TRUE(log.Has("cancel All Notifications"));

    // What the next run finds in the file: nothing.
    eng::LocalNotificationService reread(dir.path / "notifications.json", clock);
    EXPECT_TRUE(reread.Scheduled().empty());
    EXPECT_TRUE(reread.Displayed().empty());
}

TEST_F(NotificationFixture, StartClearsRemindersLeftFromTheLastRun) {
    // The channel is registered first because the reminder is sent on it. At 5 h ahead the
    // reminder is still scheduled when Start runs, and as this test never pauses, Start alone has
    // to remove it.
    eng::NotificationChannel channel;
    channel.id = LocalNotificationManager::ANDROID_CHANNEL_ID;
    service->RegisterChannel(channel);
    eng::LocalNotification old;
    old.fireTime = kStart + 5h;
    service->SendNotification(old, channel.id);
    Make(Messages({"T0"}, {"B0"}));
    EXPECT_TRUE(service->Scheduled().empty());
}

TEST_F(NotificationFixture, AnEmptyFirstMessageSchedulesNothing) {
    struct Case {
        const char* name;
        PushNotificationMessages messages;
    };
    // The first case has nothing to draw, the second has a body but a blank title, and the third
    // has a title with no body at the same index. Any one missing part is enough to schedule
    // nothing.
    const std::vector<Case> cases = {
        {"no messages", Messages({}, {})},
        {"empty title", Messages({""}, {"B0"})},
        {"missing body", Messages({"T0"}, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, Instance would hand back the manager of the previous case, which belongs
        // to another engine and has already drawn its message.
        SingletonRegistry::ResetAll();
        eng::Engine game;
        // A file per case, so no case can find reminders saved by another.
        auto* svc = game.Provide<eng::LocalNotificationService, eng::LocalNotificationService>(
            std::make_unique<eng::LocalNotificationService>(dir.path / (std::string(c.name) + ".json")));
        auto* m = LocalNotificationManager::Instance();
        m->messages = c.messages;
        game.RunFrame();
        EXPECT_TRUE(m->title.empty() || m->body.empty());
        game.SetApplicationPaused(true);
        EXPECT_TRUE(svc->Scheduled().empty());
    }
}

TEST_F(NotificationFixture, MessageLookupsAndAuthorisationCount) {
    // Two titles and one body: index 1 is a valid but blank title and lies past the end of the
    // bodies. Indices outside a list, including -1, give an empty text instead of failing.
    Make(Messages({"T0", ""}, {"B0"}));
    EXPECT_EQ(manager->GetitleMessage(0), "T0");
    EXPECT_EQ(manager->GetitleMessage(1), "");
    EXPECT_EQ(manager->GetitleMessage(2), "");
    EXPECT_EQ(manager->GetitleMessage(-1), "");
    EXPECT_EQ(manager->GetBodyMessage(1), "");
    manager->RequestAuthorization();
    manager->RequestAuthorization();
    EXPECT_EQ(manager->requestAuthorizationCount, 2);
    // Replaces the message drawn at the start.
    manager->SetNotification("a", "b");
    EXPECT_EQ(manager->title, "a");
    EXPECT_EQ(manager->body, "b");
}

TEST(PushNotificationMessages, TheShippedAssetHasAMatchingTitleAndBodyForEveryMessage) {
    const auto read = eng::ReadFileSync(std::string(GYRO_DEFAULT_DATA_DIR) + "/" + ServiceSettings{}.pushMessagesAsset);
    ASSERT_TRUE(read.ok()) << read.error;
    PushNotificationMessages m;
    std::string error;
    ASSERT_TRUE(PushNotificationMessages::FromJson(read.text, m, error)) << error;
    EXPECT_GE(m.pushNotificationProperty.Title().size(), 3u);
    // A title and a body are paired by index, so a length mismatch would leave some message
    // without its other half.
    EXPECT_EQ(m.pushNotificationProperty.Title().size(), m.pushNotificationProperty.Body().size());
    for (const auto& t : m.pushNotificationProperty.Title()) EXPECT_FALSE(t.empty());

    // Valid JSON that is not an object, an object with a text where a list belongs, and text that
    // is not JSON at all.
    for (const char* bad : {"[]", "{\"pushNotificationProperty\":{\"t\":\"x\"}}", "nope"})
        EXPECT_FALSE(PushNotificationMessages::FromJson(bad, m, error)) << bad;
}

}  // namespace
