#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/ads/LocalAdNetwork.h"
#include "engine/platform/analytics/InstallAttribution.h"
#include "engine/platform/notifications/LocalNotificationService.h"
#include "game/core/SingletonComponent.h"
#include "game/services/GameAnalytics.h"
#include "game/services/LocalNotificationManager.h"
#include "game/services/SDKController.h"
#include "game/services/ServiceSettings.h"
#include "game/services/ServiceSetup.h"
#include "ServicesSupport.h"

namespace {

using services_test::ReadRecords;

// The services as the game starts them: files in the profile folder, texts from the data folder.
TEST(ServiceSetup, AWholeRunWritesItsRecordsIntoTheProfileFolder) {
    SingletonRegistry::ResetAll();
    services_test::TempDir dir;
    services_test::CapturedLog log;
    const ServiceSettings saved = ServiceSettings::Current();
    {
        eng::Engine engine;
        auto* clock = engine.Provide<eng::Clock, eng::ManualClock>(
            std::make_unique<eng::ManualClock>(eng::WallTime(std::chrono::seconds(1767225600))));
        engine.Provide<eng::SettingsStore, eng::MemorySettingsStore>(std::make_unique<eng::MemorySettingsStore>());
        InstallServices(engine, {dir.path, GYRO_DEFAULT_DATA_DIR});
        EXPECT_FALSE(ServiceSettings::Current().pushMessages.pushNotificationProperty.Title().empty());
        CreateServiceObjects();
        SDKController* sdk = SDKController::Instance();
        ASSERT_TRUE(sdk && sdk->adsManager);
        EXPECT_TRUE(eng::GetService<eng::LocalAdNetwork>());

        // The dependency check runs on its own thread from the moment the objects exist and may
        // be done before the first frame; the services' Start (which starts the attribution and
        // the game analytics) runs with the first frame.
        auto* attribution = eng::GetService<eng::InstallAttribution>();
        ASSERT_NE(attribution, nullptr);
        ASSERT_TRUE(services_test::RunFramesUntil(
            engine, [&] { return sdk->isAnalyticsReady() && attribution->started(); }));
        SDKController::SendAnalyticEvent("Start Battle", "Level PLayer", 1);
        GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "1");
        engine.SetApplicationPaused(true);
        EXPECT_EQ(eng::GetService<eng::LocalNotificationService>()->Scheduled().size(), 3u);
        (void)clock;
    }
    ServiceSettings::Current() = saved;

    const auto events = ReadRecords(dir.path / "analytics_events.jsonl");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "Start Battle");
    EXPECT_EQ(events[0]["timestamp"], "2026-01-01T00:00:00.000Z");  // the engine's clock
    EXPECT_EQ(ReadRecords(dir.path / "game_analytics.jsonl").size(), 1u);
    EXPECT_EQ(ReadRecords(dir.path / "attribution.jsonl").at(0)["name"], "install");
    eng::ManualClock nextRun(eng::WallTime(std::chrono::seconds(1767225600 + 3600)));
    eng::LocalNotificationService again(dir.path / "notifications.json", &nextRun);
    EXPECT_EQ(again.Scheduled().size(), 3u);
    EXPECT_FALSE(log.Has(saved.attributionSdkKey));
}

}  // namespace
