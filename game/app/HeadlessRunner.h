#pragma once
// Plays whole matches through the real screens with nobody at the controls: Play on the home
// screen, the matchmaking countdown, the fight with the autopilot steering the player's gyro
// (Skip when it is knocked out early), the result screen left with No thanks, and home again.
// One JSON line per match, written once the profile after it is on disk; a profile that cannot
// be stored ends the run.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "engine/platform/LocalTime.h"

struct HeadlessRunOptions {
    int matches = 1;
    std::optional<int> level;    // the player's level before the first match
    std::optional<uint64_t> seed;
    std::optional<std::filesystem::path> profileDir;  // none: a profile in memory
    std::string dataDir = GYRO_DEFAULT_DATA_DIR;
    std::string lang = "en";
    std::optional<eng::WallTime> now;  // the clock's start; none: the wall clock
    // Through the sound device, in real time (the mix can be heard or recorded).
    bool sound = false;
    std::string gyro;       // equip this variant before the first match (empty: the profile's)
    std::string rivalGyro;  // every computer gyro is this variant (empty: drawn as usual)
    int rivals = 0;         // computer gyros per match (0: the stage's count)
    // A match that has not ended after this many frames (from Play) stops the run.
    int maxFramesPerMatch = 30 * 60 * 8;
};

struct HeadlessRunResult {
    int matchesPlayed = 0;
    std::string error;  // empty when every match ended
    // Why the profile could not be stored at the end of the run; none when it was.
    std::optional<std::string> saveError;
    bool ok() const { return error.empty(); }
};

// Writes {"match","level","gyro","participants","rank","kills","bitEarned","xpGained",
// "clashGaps","clashSpins","frames","gameSeconds","levelAfter","bitAfter"} per match to `report`.
// clashGaps: seconds between two clashes of one non-boss gyro; clashSpins: a non-boss gyro's spin
// power at each of its clashes (both up to the match's end).
HeadlessRunResult RunHeadlessMatches(const HeadlessRunOptions& options, std::ostream& report);
