/*
 * Tests the local notification and social services against files in a temporary directory. A
 * restart is played by building a second service object on the file the first one wrote, and a
 * manual clock is moved between the two so that a notification falls due while no service exists.
 * Damaged files are written by hand and must end up under another name. The social callbacks set
 * local variables that are read on the next line, so they have to run before the call returns.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <stdlib.h>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/notifications/LocalNotificationService.h"
#include "engine/platform/social/SocialService.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;
using namespace std::chrono_literals;
using eng::LocalNotification;
using eng::LocalNotificationService;

// A fixed start keeps the fire times independent of the machine's clock.
const eng::WallTime kStart = eng::WallTime(std::chrono::seconds(1767225600));

eng::NotificationChannel Channel() {
    eng::NotificationChannel c;
    c.id = "chan";
    c.name = "Channel";
    c.importance = 4;
    return c;
}

LocalNotification At(eng::WallTime t, const std::string& title) {
    LocalNotification n;
    n.title = title;
    n.text = title + " body";
    n.fireTime = t;
    return n;
}

TEST(LocalNotificationService, ScheduleSurvivesARestartAndFiresIntoTheTray) {
    TempDir dir;
    eng::ManualClock clock(kStart);
    const fs::path file = dir.path / LocalNotificationService::kFileName;
    {
        LocalNotificationService service(file, &clock);
        EXPECT_EQ(service.SendNotification(At(kStart + 1h, "a"), "chan"), -1);  // no channel yet
        service.RegisterChannel(Channel());
        EXPECT_EQ(service.SendNotification(At(kStart + 1h, "a"), "chan"), 1);
        EXPECT_EQ(service.SendNotification(At(kStart + 3h, "b"), "chan"), 2);
    }
    // Two hours on, a (due after 1 h) has fired and b (due after 3 h) is still an hour away.
    clock.Advance(2h);
    LocalNotificationService service(file, &clock);
    ASSERT_EQ(service.Channels().size(), 1u);
    EXPECT_EQ(service.Channels()[0].importance, 4);
    const auto scheduled = service.Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].title, "b");
    EXPECT_EQ(scheduled[0].fireTime, kStart + 3h);
    ASSERT_EQ(service.Displayed().size(), 1u);
    EXPECT_EQ(service.Displayed()[0].text, "a body");
    // The id is 3 although a is no longer scheduled, so the counter is not derived from the length
    // of the schedule.
    EXPECT_EQ(service.SendNotification(At(kStart + 5h, "c"), "chan"), 3);  // ids keep counting

    service.CancelAllScheduledNotifications();
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_EQ(service.Displayed().size(), 1u);
    service.CancelAllDisplayedNotifications();
    EXPECT_TRUE(service.Displayed().empty());
    // Opened while the service above is still alive: both cancellations must already be in the
    // file, not saved on destruction.
    LocalNotificationService reread(file, &clock);
    EXPECT_TRUE(reread.Scheduled().empty());
    EXPECT_TRUE(reread.Displayed().empty());
}

TEST(LocalNotificationService, UnreadableFileIsKeptAsideAndTheScheduleStartsEmpty) {
    TempDir dir;
    const fs::path file = dir.path / LocalNotificationService::kFileName;
    // The first text does not parse. The second is valid JSON whose channel id is a number instead
    // of a string, and it too causes the whole file to be set aside.
    for (const char* text : {"{not json", "{\"channels\":[{\"id\":1}],\"scheduled\":[],\"displayed\":[]}"}) {
        { std::ofstream(file) << text; }
        eng::Log::SetStderrEnabled(false);
        LocalNotificationService service(file);
        eng::Log::SetStderrEnabled(true);
        EXPECT_TRUE(service.Scheduled().empty());
        EXPECT_TRUE(service.Channels().empty());
        std::ifstream aside(file.string() + ".corrupt");
        const std::string kept((std::istreambuf_iterator<char>(aside)), {});
        // Both rounds share one directory, so the second aside file has to replace the first.
        EXPECT_EQ(kept, text);
    }
}

TEST(SocialService, SignInAchievementsAndProgressThatCarriesOver) {
    TempDir dir;
    const fs::path file = dir.path / "social.json";
    eng::SocialService::Settings s{true, {"Achievement01"}};
    {
        eng::SocialService social(file, s);
        // Starts as the opposite of the expected answer, so a callback that never ran would fail
        // the check.
        bool reported = true;
        social.ReportProgress("Achievement01", 100, [&](bool ok) { reported = ok; });
        EXPECT_FALSE(reported);  // not signed in
        bool signedIn = false;
        social.Authenticate([&](bool ok) { signedIn = ok; });
        EXPECT_TRUE(signedIn);
        size_t count = 0;
        social.LoadAchievements([&](const auto& list) { count = list.size(); });
        EXPECT_EQ(count, 1u);
        social.ReportProgress("Achievement01", 100, [&](bool ok) { reported = ok; });
        EXPECT_TRUE(reported);
        social.ReportProgress("Unknown", 100, [&](bool ok) { reported = ok; });
        EXPECT_FALSE(reported);
    }
    eng::SocialService again(file, s);
    // Progress is read here without signing in again.
    EXPECT_EQ(again.ProgressOf("Achievement01"), 100.0);

    eng::SocialService refused(dir.path / "other.json", {false, {"Achievement01"}});
    bool signedIn = true;
    refused.Authenticate([&](bool ok) { signedIn = ok; });
    EXPECT_FALSE(signedIn);
}

}  // namespace
