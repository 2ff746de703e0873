#pragma once
// What every way of starting the game is told: where the data and the player's profile are, the
// language, the seed of the random source and where the clock starts. GameBootstrap::Options,
// GameSessionOptions and HeadlessRunOptions are these plus their own, and each hands these on
// whole to the next (GameStartOptions::From).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/LocalTime.h"

struct GameStartOptions {
    std::string dataDir = GYRO_DEFAULT_DATA_DIR;      // holds DB/, DB_id/, _vn/, ...
    std::optional<std::filesystem::path> profileDir;  // none: the profile lives in memory
    std::string lang;                                 // language code; empty: the device's
    std::optional<uint64_t> seed;                     // none: from the clock
    std::optional<eng::WallTime> now;                 // start of the clock; none: the wall clock

    // Takes these from the options of another start (its own options stay as they are).
    void From(const GameStartOptions& start) { *this = start; }
};
