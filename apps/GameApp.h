#pragma once
// The game's ways of running: the window, a screenshot of one screen, and the headless runner.
#include <cstdint>
#include <optional>
#include <string>

struct GameAppOptions {
    std::string dataDir = GYRO_DEFAULT_DATA_DIR;
    std::string profileDir;  // empty: the user's data folder
    std::string lang;        // empty: the device's language
    std::optional<uint64_t> seed;
    std::string now;         // empty: the wall clock; else "YYYY-MM-DDTHH:MM:SS"
    uint64_t frames = 0;     // stop after this many frames (0: until closed)
    double seconds = 0.0;
    bool pacingReport = false;
    // Headless runner.
    int matches = 1;
    std::optional<int> level;
    std::string report = "-";
    std::string gyro;        // balance runs: the player's gyro, every rival's gyro, rival count
    std::string rivalGyro;
    int rivals = 0;
    bool sound = false;
    std::string record;  // headless: the last match's replay goes here
    // Replays.
    std::string replay;
    // Screenshot.
    std::string screenshot;
    std::string screen;
    bool focus = false;  // the keyboard focus ring shown on the screen
};

// Exit codes: 0 done, 1 failed (reason on stderr), 2 no window could be opened.
int RunGameWindow(const GameAppOptions& options);
int RunScreenshot(const GameAppOptions& options);
int RunHeadless(const GameAppOptions& options);
// --replay FILE: in the window (RunReplayWindow) or headless, printing the match's line.
int RunReplayWindow(const GameAppOptions& options);
int RunReplayHeadless(const GameAppOptions& options);
