#pragma once
// A recorded match: everything that decides it (the game and data it was played with, the
// state the match started from, the seed of its random source) and, for every frame, the frame
// time and what the player did in it. One file, readable on any machine with the same game
// version and data.
//
// The file: "GYRORPL" and a format byte, a JSON header, the frames (run-length and delta coded,
// see ReplayFrames.h), and a 64-bit FNV-1a checksum of everything before it. Decode checks all of
// it and refuses a file that is short, long, altered or out of range, with a reason.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// What the player did at the start of a frame.
enum class MatchEvent : uint8_t {
    Play = 0,    // Play on the home screen: the recording starts here
    Pause = 1,   // the match pauses (pause button, back key)
    Resume = 2,  // back to the match from the pause dialog
    Skip = 3,    // the rest of the battle is skipped from the knocked-out player's result screen
    Abandon = 4, // the match is left from the pause dialog
    PlayAgain = 5,  // Play again on the result screen: the recording starts here instead
};
constexpr uint8_t kMatchEventCount = 6;
inline bool StartsAMatch(MatchEvent e) { return e == MatchEvent::Play || e == MatchEvent::PlayAgain; }
const char* MatchEventName(MatchEvent e);

// The player's stick as the game reads it: axes in 1/1024 steps, and whether it is held.
struct ReplayStick {
    static constexpr int kScale = 1024;
    int16_t horizontal = 0;  // [-kScale, kScale]
    int16_t vertical = 0;
    bool held = false;
    float Horizontal() const { return static_cast<float>(horizontal) / kScale; }
    float Vertical() const { return static_cast<float>(vertical) / kScale; }
    static int16_t Quantize(float axis);
    bool operator==(const ReplayStick&) const = default;
};

struct ReplayFrame {
    // 0: the engine's fixed frame time (headless); else 1 + the frame time in 1/10000 s.
    uint32_t deltaCode = 0;
    ReplayStick stick;
    std::vector<MatchEvent> events;  // applied at the start of the frame, in order
    bool operator==(const ReplayFrame&) const = default;

    static constexpr uint32_t kTicksPerSecond = 10000;
    static constexpr uint32_t kMaxDeltaCode = kTicksPerSecond + 1;  // frames are at most 1 s
    // The code for a frame time (measured times are rounded to whole ticks).
    static uint32_t DeltaCodeFor(float seconds, float fixedDelta);
    float Delta(float fixedDelta) const;
};

// The engine's clock at the start of the match (restored before its first frame).
struct ReplayClock {
    double time = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double fixedStepPhase = 0.0;
    bool operator==(const ReplayClock&) const = default;
};

struct Replay {
    static constexpr std::string_view kMagic = "GYRORPL";
    // The format written; every format from kOldestFormat on is read (format 1 has no balance
    // options: it reads as a match with the stage's rivals).
    static constexpr uint8_t kFormat = 2;
    static constexpr uint8_t kOldestFormat = 1;
    static constexpr int kMaxRivals = 99;
    static constexpr size_t kMaxFrames = 30 * 60 * 60;        // an hour at 30 frames a second
    static constexpr size_t kMaxHeaderBytes = 256 * 1024;
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;

    // What the match was played with.
    std::string gameVersion;
    std::string dataHash;  // DataHash of the data folder, 16 hex digits
    std::string language;  // the language code the texts and names came from
    // The start of the match.
    std::string name;       // given when kept for good ("Save replay"); else empty
    std::string playedAt;   // the game's local clock at Play, YYYY-MM-DDTHH:MM:SS
    int64_t playedAtMicros = 0;  // the same instant, microseconds since the epoch
    uint64_t seed = 0;      // the match's random source
    int level = 1;          // the player's level: the stage
    // Set by balance runs only (--rival-gyro, --rivals), else empty and 0: every computer gyro is
    // this variant, and this many of them play instead of the stage's count.
    std::string rivalGyro;
    int rivals = 0;
    std::string profile;    // the player's profile record as stored (UserData text)
    float fixedFrameDelta = 1.0f / 30.0f;
    ReplayClock clock;
    // Filled in as the match is played; checked when it is played again.
    std::vector<std::string> participants;  // "GD003 Alfa12" in spawn order, the player first
    nlohmann::ordered_json report;          // the line the match printed; null when not known
    // At every kCheckEvery-th frame (checks[i] at frame kCheckEvery * (i + 1)): a fingerprint of where the gyros are, so that a
    // playback that goes its own way is caught at once instead of showing another match.
    static constexpr size_t kCheckEvery = 30;
    std::vector<uint32_t> checks;
    std::vector<ReplayFrame> frames;

    bool operator==(const Replay&) const = default;

    std::string Encode() const;
    // False, with the reason, when `bytes` is not a whole, unaltered replay of this format.
    static bool Decode(std::string_view bytes, Replay& out, std::string& error);
    // The reason this game (version and data hash) must not play `r`; empty when it may.
    static std::string Incompatible(const Replay& r, std::string_view gameVersion, std::string_view dataHash);
};
