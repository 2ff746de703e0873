/*
 * Fills in the shared settings, then hands the engine its service objects, and later makes the two
 * scene objects that go with them. The reminder texts are read first. The time sources follow,
 * because the ad network and the file-writing services take them in their constructors. The native
 * bridge must exist before the sharing handlers can be registered on it.
 */
#include "game/services/ServiceSetup.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/LocalFile.h"
#include "engine/platform/ads/LocalAdNetwork.h"
#include "engine/platform/analytics/EventAnalytics.h"
#include "engine/platform/analytics/GameAnalyticsService.h"
#include "engine/platform/analytics/InstallAttribution.h"
#include "engine/platform/notifications/LocalNotificationService.h"
#include "engine/platform/social/NativeBridge.h"
#include "engine/platform/social/SocialService.h"
#include "game/core/Tarvo.h"
#include "game/services/LocalNotificationManager.h"
#include "game/services/SDKController.h"
#include "game/services/ServiceSettings.h"
#include "game/services/TarvoNativeSdk.h"

namespace {

// Failure is not fatal: a missing or malformed file logs one warning and start-up goes on. An
// empty `dataDir` returns without a warning.
void ReadPushMessages(ServiceSettings& settings, const std::string& dataDir) {
    if (dataDir.empty()) return;
    const std::filesystem::path file = std::filesystem::path(dataDir) / settings.pushMessagesAsset;
    // The read limit is 1 MiB (1 << 20 = 1,048,576 bytes).
    eng::FileReadResult read = eng::ReadFileSync(file.string(), 1u << 20);
    std::string error = read.error;
    if (read.ok() && PushNotificationMessages::FromJson(read.text, settings.pushMessages, error)) return;
    Tarvo::LogWarning("Reminder texts not read from " + file.string() + ": " + error);
}

}  // namespace

void InstallServices(eng::Engine& engine, const ServiceSetupOptions& options) {
    // This is a reference, so the folder and texts stored here are what later callers of Current()
    // see.
    ServiceSettings& settings = ServiceSettings::Current();
    settings.dataDir = options.dataDir;
    ReadPushMessages(settings, options.dataDir);

    // Without a clock both time sources stay empty. With one, the lambdas hold its raw pointer, so
    // the clock must outlive the services that receive them.
    const eng::Clock* clock = engine.Service<eng::Clock>();
    eng::AnalyticsLog::TimeSource wallTime;
    eng::AdDispatcher::TimeSource seconds;
    if (clock) {
        wallTime = [clock] { return clock->Now(); };
        seconds = [clock] { return std::chrono::duration<double>(clock->Now().time_since_epoch()).count(); };
    }

    engine.Provide<eng::LocalAdNetwork, eng::LocalAdNetwork>(std::make_unique<eng::LocalAdNetwork>(settings.adNetwork, seconds));
    auto* bridge = engine.Provide<eng::NativeBridge, eng::NativeBridge>(std::make_unique<eng::NativeBridge>());

    if (!options.profileDir) return;
    const std::filesystem::path& dir = *options.profileDir;
    // SocialMedia calls "Init" from its constructor, so this registration has to come before one
    // is made.
    RegisterTarvoNativeSdk(*bridge, dir / settings.sharedPictureFile);
    engine.Provide<eng::EventAnalytics, eng::EventAnalytics>(
        std::make_unique<eng::EventAnalytics>(dir / settings.eventAnalyticsFile, eng::EventAnalytics::Settings{}, wallTime));
    engine.Provide<eng::GameAnalyticsService, eng::GameAnalyticsService>(
        std::make_unique<eng::GameAnalyticsService>(dir / settings.gameAnalyticsFile, wallTime));
    engine.Provide<eng::InstallAttribution, eng::InstallAttribution>(std::make_unique<eng::InstallAttribution>(dir / settings.attributionFile, wallTime));
    engine.Provide<eng::LocalNotificationService, eng::LocalNotificationService>(
        std::make_unique<eng::LocalNotificationService>(dir / settings.notificationsFile, clock));
    engine.Provide<eng::SocialService, eng::SocialService>(std::make_unique<eng::SocialService>(
        dir / settings.socialFile, eng::SocialService::Settings{settings.socialSignInSucceeds, settings.socialAchievementIds}));
}

// The returned pointers are dropped on purpose: Instance() is called for its side effect of
// finding or creating the object.
void CreateServiceObjects() {
    SDKController::Instance();
    LocalNotificationManager::Instance();
}
