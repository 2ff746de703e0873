#pragma once
// Plays whole matches through the real screens with nobody at the controls: Play on the home
// screen, the matchmaking countdown, the fight with the autopilot steering the player's gyro
// (Skip when it is knocked out early), the result screen left with No thanks, and home again.
// One JSON line per match, written once the profile after it is on disk; a profile that cannot
// be stored ends the run.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "game/core/GameStartOptions.h"
#include "game/replay/Replay.h"

// The data, profile, seed and clock (GameStartOptions; the language is English unless set), and:
struct HeadlessRunOptions : GameStartOptions {
    HeadlessRunOptions() { lang = "en"; }

    int matches = 1;
    std::optional<int> level;    // the player's level before the first match
    // Through the sound device, in real time (the mix can be heard or recorded).
    bool sound = false;
    std::string gyro;       // equip this variant before the first match (empty: the profile's)
    std::string rivalGyro;  // every computer gyro is this variant (empty: drawn as usual)
    int rivals = 0;         // computer gyros per match (0: the stage's count)
    // A match that has not ended after this many frames (from Play) stops the run.
    int maxFramesPerMatch = 30 * 60 * 8;
    // Also writes the replay of the run's last match here.
    std::optional<std::filesystem::path> recordFile;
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
// Every match's replay (with its line) is kept like in a window session: in the profile
// folder's replays/ when there is one.
HeadlessRunResult RunHeadlessMatches(const HeadlessRunOptions& options, std::ostream& report);

// Plays a recorded match again, through the same screens, and writes the line it prints. Fails
// (after writing the line) when it does not play as recorded; refuses, writing nothing, a replay
// of another game version or data.
HeadlessRunResult RunReplayHeadless(const Replay& replay, const std::string& dataDir, std::ostream& report,
                                    int maxFramesPerMatch = 30 * 60 * 8);
