#pragma once
// Records every match as it is played, and plays a recorded one back, at the points where the
// game reads the player: the frame time (through the engine's frame-time hook), the stick as the
// player's gyro reads it, and the match events (Play, pause, resume, Skip, leaving), which are
// applied at the start of a frame in both cases so that a recording and its playback run the
// very same frames.
//
// Recording starts at Play: the match's random source gets a fresh seed, and the state the match
// starts from (profile, clock, engine time) is kept with it. It ends when the end-of-match
// result shows (or the match is left); `onRecorded` then receives the replay.
//
// Playback: Arm(replay), then Play (the home screen's button, or RequestMatchEvent): the first
// frame restores the recorded state; each frame then takes the recorded frame time, stick and
// events, and the player's own requests are ignored. After the last recorded frame the game runs
// on by itself (finished() is true).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "game/replay/FrameTrace.h"
#include "game/replay/Replay.h"

#include "engine/core/Object.h"

class GameManager;
namespace eng {
class Engine;
}

class MatchTape : public eng::Subsystem {
public:
    enum class Mode { Idle, Recording, Armed, Playing };

    struct Context {
        std::string gameVersion;
        std::string dataHash;
        std::string language;
    };

    MatchTape(eng::Engine& engine, Context context);
    ~MatchTape() override;

    // The running engine's tape; null when the game runs without one (test rigs).
    static MatchTape* Find();

    Mode mode() const { return mode_; }
    bool playing() const { return mode_ == Mode::Armed || mode_ == Mode::Playing; }
    // Playback has run every recorded frame.
    bool finished() const { return finished_; }
    // The playback went its own way (other participants, or the gyros elsewhere than recorded):
    // the replay no longer plays the same. divergedAt() is the first frame found different.
    bool diverged() const { return diverged_; }
    size_t divergedAt() const { return divergedAt_; }
    size_t frameIndex() const { return next_; }
    const Replay* replay() const { return playing() || finished_ ? &replay_ : nullptr; }

    // Called with each recording that reached the end-of-match result.
    std::function<void(const Replay&)> onRecorded;

    void Arm(Replay replay);

    // A match event from the player: applied at the start of the next frame (recorded when
    // recording, ignored when playing back); without a recording under way, applied now.
    void Request(MatchEvent e);
    // The stick of this frame while recording or playing back; none otherwise.
    std::optional<ReplayStick> Stick();
    // The end-of-match result is showing: the recording is complete.
    void MatchEnded();

    void BeginFrame(eng::Engine& engine) override;

private:
    float FrameDelta(float measured);
    void StartRecording(MatchEvent start);
    void StartPlayback();
    void Apply(MatchEvent e);
    void CaptureParticipants();
    void Check(size_t frame);
    void Stop();
    GameManager* Manager();

    eng::Engine& engine_;
    Context context_;
    Mode mode_ = Mode::Idle;
    Replay replay_;            // the recording under way, or the one played back
    std::vector<MatchEvent> queued_;
    size_t next_ = 0;          // playback: the frame the next engine frame takes
    size_t current_ = 0;       // playback: the frame being run
    bool stickRead_ = false;   // recording: this frame's stick has been read
    bool finished_ = false;
    bool diverged_ = false;
    size_t divergedAt_ = 0;
    bool participantsSeen_ = false;
    eng::Ref<GameManager> manager_;
    FrameTrace trace_;
};

// The stick the player's gyro steers by: axes in [-1, 1] and whether it is held.
struct PlayerStick {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    bool held = false;
};
PlayerStick ReadPlayerStick();

// What the handlers of the match's buttons and keys call: through the tape when there is one,
// else at once.
void RequestMatchEvent(MatchEvent e);
// Carries out a match event (the game's own reaction to the button or key).
void PerformMatchEvent(MatchEvent e);
