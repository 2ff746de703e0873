#pragma once
// Provides the game's outside services to the engine: the local ad network, event and game
// analytics, install attribution, local notifications, the social service and the native
// sharing bridge, with their files in the profile folder. Without a profile folder only the
// ad network and the native bridge are provided (nothing is written; events are dropped).
// Call before the scene is built, e.g. from GameBootstrap::Options::addServices.
#include <filesystem>
#include <optional>
#include <string>

namespace eng {
class Engine;
}

struct ServiceSetupOptions {
    std::optional<std::filesystem::path> profileDir;
    std::string dataDir;  // the game's data folder (holds Services/); empty: no assets read
};

// Also reads the reminder texts of ServiceSettings::Current() from the data folder.
void InstallServices(eng::Engine& engine, const ServiceSetupOptions& options);

// The scene objects of the services: "SDKController" (with its AdsManager) and the
// LocalNotificationManager. Call while building the scene, after InstallServices.
void CreateServiceObjects();
