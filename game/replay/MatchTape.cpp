/*
 * A state machine driven by two calls per engine frame: the frame-time hook (FrameDelta) adds or
 * selects a replay frame, then BeginFrame applies that frame's events, and Stick serves its stick.
 * Player requests only enter queued_ while a tape is recording, armed or about to record, so
 * events act at one fixed point of the frame. StartRecording and StartPlayback mirror each other:
 * what one saves or sets up, in which order, the other restores or repeats. Checks taken at
 * intervals tell a playback that it has parted from its recording.
 */
#include "game/replay/MatchTape.h"

#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Clock.h"
#include "engine/platform/LocalTime.h"
#include "game/battle/Gyro.h"
#include "game/core/GameManager.h"
#include "game/core/Tarvo.h"
#include "game/data/UserData.h"

namespace {
constexpr size_t kMaxEventsPerFrame = 8;
}

// The hook captures this, so the tape must stay at one address and the destructor has to take the
// hook out again.
MatchTape::MatchTape(eng::Engine& engine, Context context) : engine_(engine), context_(std::move(context)) {
    engine_.SetFrameDeltaHook([this](float measured) { return FrameDelta(measured); });
}

MatchTape::~MatchTape() { engine_.SetFrameDeltaHook({}); }

MatchTape* MatchTape::Find() {
    eng::Engine* e = eng::Engine::Current();
    return e ? e->Service<MatchTape>() : nullptr;
}

// Only loads the replay; the recorded state is restored when a Play request reaches BeginFrame.
void MatchTape::Arm(Replay replay) {
    replay_ = std::move(replay);
    mode_ = Mode::Armed;
    next_ = current_ = 0;
    finished_ = diverged_ = participantsSeen_ = false;
    queued_.clear();
}

void MatchTape::Request(MatchEvent e) {
    switch (mode_) {
        case Mode::Idle:
            // assign keeps one entry: a second starting request before the next frame replaces the
            // first instead of queuing behind it.
            if (StartsAMatch(e)) queued_.assign(1, e);  // the recording starts with it
            else PerformMatchEvent(e);
            break;
        case Mode::Recording:
            // Requests beyond the eighth in one frame are dropped, which bounds what a recorded
            // frame holds.
            if (queued_.size() < kMaxEventsPerFrame) queued_.push_back(e);
            break;
        case Mode::Armed:
            // This Play is only a trigger. BeginFrame discards it, and the events of recorded
            // frame 0 are applied in its place.
            if (e == MatchEvent::Play && queued_.empty()) queued_.push_back(e);
            break;
        case Mode::Playing:
            break;  // the recording decides
    }
}

float MatchTape::FrameDelta(float measured) {
    const float fixed = engine_.fixedFrameDelta();
    switch (mode_) {
        case Mode::Recording: {
            ReplayFrame f;
            f.deltaCode = ReplayFrame::DeltaCodeFor(measured, fixed);
            // Starts from the previous frame's stick, so a frame in which nobody reads the stick
            // repeats the last reading. back() exists because StartRecording has already pushed
            // frame 0.
            f.stick = replay_.frames.back().stick;
            replay_.frames.push_back(std::move(f));
            stickRead_ = false;
            // Returns the time as decoded from its code, not as measured: the live match must run
            // on the same rounded value that a playback will get.
            return replay_.frames.back().Delta(fixed);
        }
        case Mode::Playing:
            // With 3 recorded frames, StartPlayback runs frame 0, the next two calls select 1 and
            // 2, and the call after those ends the playback and hands back measured time.
            if (next_ >= replay_.frames.size()) {
                Stop();
                finished_ = true;
                return measured;
            }
            current_ = next_++;
            return replay_.frames[current_].Delta(replay_.fixedFrameDelta);
        case Mode::Idle:
        case Mode::Armed:
            return measured;
    }
    return measured;
}

void MatchTape::BeginFrame(eng::Engine& engine) {
    // Requests stay in queued_ through a frozen frame and are handled in the next ordinary one.
    if (engine.inFrozenFrame()) return;
    if (mode_ == Mode::Idle && !queued_.empty()) {
        const MatchEvent start = queued_.front();
        // Emptied before the start event is applied, so that a request made while applying it is
        // not lost.
        queued_.clear();
        StartRecording(start);
        Apply(start);
        return;
    }
    if (mode_ == Mode::Armed && !queued_.empty()) {
        queued_.clear();
        StartPlayback();
        return;
    }
    if (mode_ == Mode::Recording) {
        std::vector<MatchEvent> events;
        // The queue is swapped out first: a request made while an event is being applied lands in
        // the empty queue for the next frame and does not disturb this loop.
        events.swap(queued_);
        for (MatchEvent e : events) {
            // Stored before it is applied, because applying it may end the recording and the
            // replay must already hold it.
            replay_.frames.back().events.push_back(e);
            Apply(e);
            if (mode_ != Mode::Recording) return;  // left the match
        }
        // Participants, trace, check: the playback branch keeps the same order, so both runs are
        // compared at the same point of the frame.
        CaptureParticipants();
        trace_.Write(engine, replay_.frames.size() - 1);
        Check(replay_.frames.size() - 1);
    } else if (mode_ == Mode::Playing) {
        for (MatchEvent e : replay_.frames[current_].events) Apply(e);
        CaptureParticipants();
        trace_.Write(engine, current_);
        Check(current_);
    }
}

// Takes the snapshot before BeginFrame applies the start event, so the replay holds the state from
// before the match is set up.
void MatchTape::StartRecording(MatchEvent start) {
    GameManager* gm = Manager();
    replay_ = Replay{};
    replay_.gameVersion = context_.gameVersion;
    replay_.dataHash = context_.dataHash;
    replay_.language = context_.language;
    eng::WallTime now = std::chrono::system_clock::now();
    if (auto* clock = engine_.Service<eng::Clock>()) now = clock->Now();
    replay_.playedAt = eng::FormatIsoLocal(now);
    replay_.playedAtMicros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    // The match's own random source: a fresh seed drawn from the game's.
    eng::Random& random = eng::Random::Shared();
    // The seed is drawn from the shared source and then put back into it, so a playback needs only
    // this one number to get the same sequence.
    replay_.seed = random.NextU64();
    random.Seed(replay_.seed);
    replay_.level = gm ? gm->LevelPlayer() : 1;
    if (gm) {
        replay_.rivalGyro = gm->rivalGyroId;
        replay_.rivals = gm->rivalCount;
    }
    replay_.profile = gm && gm->userData ? gm->userData->ToJsonText() : UserData{}.ToJsonText();
    replay_.fixedFrameDelta = engine_.fixedFrameDelta();
    const eng::TimeState& t = engine_.time();
    replay_.clock = {t.time, t.unscaledTime, t.deltaTime, t.unscaledDeltaTime, t.timeScale, engine_.fixedStepPhase()};
    // Frame 0 is built here because the hook ran for this engine frame before recording began.
    // Playback restores the clock below instead of decoding this frame's delta.
    ReplayFrame first;
    first.deltaCode = ReplayFrame::DeltaCodeFor(t.unscaledDeltaTime, replay_.fixedFrameDelta);
    first.events.push_back(start);
    replay_.frames.push_back(std::move(first));
    stickRead_ = false;
    participantsSeen_ = false;
    mode_ = Mode::Recording;
    // The death ring and the physics order are settled before the start event; StartPlayback makes
    // the same two calls at the same point.
    if (gm) gm->EnsureDeathRing();
    if (auto* physics = engine_.Service<eng::PhysicsWorld>()) physics->Reorder();
    trace_.Begin();
    trace_.Write(engine_, 0);
}

// Restores the random source, profile, rivals and clock before the events of frame 0 are applied,
// since those events build the match from that state.
void MatchTape::StartPlayback() {
    mode_ = Mode::Playing;
    current_ = 0;
    next_ = 1;
    eng::Random::Shared().Seed(replay_.seed);
    GameManager* gm = Manager();
    UserData profile;
    if (gm) {
        // The profile is replaced only when the recorded text parses and differs from the one in
        // use.
        if (gm->userData && UserData::FromJsonText(replay_.profile, profile) && !(*gm->userData == profile))
            *gm->userData = profile;
        gm->rivalGyroId = replay_.rivalGyro;
        gm->rivalCount = replay_.rivals;
        gm->SetDifficult();  // the stage and the number of rivals
    }
    if (auto* clock = engine_.Service<eng::Clock>()) {
        // Only a manual clock can be set; with another clock the match sees the current date. The
        // microseconds add just the part below a second: 1700000000250000 adds 250000.
        if (auto* manual = dynamic_cast<eng::ManualClock*>(clock)) {
            if (auto at = eng::ParseIsoLocal(replay_.playedAt))
                manual->Set(*at + std::chrono::microseconds(replay_.playedAtMicros % 1'000'000));
        }
    }
    eng::TimeState& t = engine_.time();
    t.time = replay_.clock.time;
    t.unscaledTime = replay_.clock.unscaledTime;
    t.deltaTime = replay_.clock.deltaTime;
    t.unscaledDeltaTime = replay_.clock.unscaledDeltaTime;
    t.timeScale = replay_.clock.timeScale;
    engine_.SetFixedStepPhase(replay_.clock.fixedStepPhase);
    if (gm) gm->EnsureDeathRing();
    if (auto* physics = engine_.Service<eng::PhysicsWorld>()) physics->Reorder();
    trace_.Begin();
    trace_.Write(engine_, 0);
    for (MatchEvent e : replay_.frames[0].events) Apply(e);
}

void MatchTape::Apply(MatchEvent e) {
    PerformMatchEvent(e);
    if (e == MatchEvent::Abandon && mode_ == Mode::Recording) Stop();  // nothing to keep
}

// Runs its body once per match, on the first frame that finds isGameplay set; Arm and
// StartRecording clear the flag for the next one.
void MatchTape::CaptureParticipants() {
    GameManager* gm = Manager();
    if (participantsSeen_ || !gm || !gm->isGameplay) return;
    participantsSeen_ = true;
    // The fight begins: the arena, obstacles, ring and gyros are all in place, however they got
    // there (built now or kept from an earlier match).
    if (auto* physics = engine_.Service<eng::PhysicsWorld>()) physics->Reorder();
    std::vector<std::string> seen;
    // One "id name" text per living gyro, in list order, so a changed order counts as a difference
    // too.
    for (auto& ref : gm->gyroParticipants)
        if (Gyro* g = ref.Get()) seen.push_back((g->pGyro ? g->pGyro->id : std::string("?")) + " " + g->participantName);
    if (mode_ == Mode::Recording) {
        replay_.participants = std::move(seen);
    } else if (seen != replay_.participants && !diverged_) {
        // A difference is noted and logged once, and the playback carries on.
        diverged_ = true;
        divergedAt_ = current_;
        Tarvo::LogError("replay: the match no longer starts as recorded (other participants)");
    }
}

namespace {

PlayerStick LiveStick() {
    PlayerStick s;
    eng::Engine* e = eng::Engine::Current();
    if (const eng::Input* input = e ? e->Service<eng::Input>() : nullptr) {
        s.held = input->joystickHeld();
        s.horizontal = input->GetAxis("Horizontal");
        s.vertical = input->GetAxis("Vertical");
    }
    return s;
}

}  // namespace

// An empty result means the tape has no say, and ReadPlayerStick then reads the live input.
std::optional<ReplayStick> MatchTape::Stick() {
    if (mode_ == Mode::Playing) return replay_.frames[current_].stick;
    if (mode_ != Mode::Recording) return std::nullopt;
    if (!stickRead_) {
        // Read once per frame and kept as recorded, so the game steers by what a replay holds.
        const PlayerStick live = LiveStick();
        ReplayStick& s = replay_.frames.back().stick;
        s.held = live.held;
        s.horizontal = ReplayStick::Quantize(live.horizontal);
        s.vertical = ReplayStick::Quantize(live.vertical);
        stickRead_ = true;
    }
    return replay_.frames.back().stick;
}

PlayerStick ReadPlayerStick() {
    if (MatchTape* tape = MatchTape::Find())
        if (auto s = tape->Stick()) return {s->Horizontal(), s->Vertical(), s->held};
    return LiveStick();
}

GameManager* MatchTape::Manager() {
    // Looked up, never made: a tape without a game (a benchmark) records the frames alone.
    if (!manager_) manager_ = eng::Ref<GameManager>(eng::FindObjectOfType<GameManager>());
    return manager_.Get();
}

namespace {

// Where every gyro is, to the millimetre, and how many there are.
uint32_t Fingerprint(GameManager* gm) {
    // FNV-1a in 32 bits, taking each value's four bytes from the lowest up. The list's size goes
    // in first, so a gyro that is gone still counts there though its position is skipped.
    uint32_t h = 2166136261u;
    auto mix = [&h](int32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
            h *= 16777619u;
        }
    };
    if (!gm) return h;
    mix(static_cast<int32_t>(gm->gyroParticipants.size()));
    for (auto& ref : gm->gyroParticipants) {
        Gyro* g = ref.Get();
        if (!g) continue;
        const glm::vec3 p = g->transform().position();
        // Height is left out. 1.2344 becomes 1234; a value that is not finite becomes 0 because
        // lround has no defined result for it.
        for (float c : {p.x, p.z}) mix(std::isfinite(c) ? static_cast<int32_t>(std::lround(c * 1000.0f)) : 0);
    }
    return h;
}

}  // namespace

void MatchTape::Check(size_t frame) {
    if (frame == 0 || frame % Replay::kCheckEvery != 0) return;
    // Frame kCheckEvery fills slot 0, twice that slot 1, and so on; frame 0 has no check.
    const size_t k = frame / Replay::kCheckEvery - 1;
    const uint32_t now = Fingerprint(Manager());
    if (mode_ == Mode::Recording) {
        if (replay_.checks.size() == k) replay_.checks.push_back(now);
    } else if (k < replay_.checks.size() && replay_.checks[k] != now && !diverged_) {
        diverged_ = true;
        divergedAt_ = frame;
        Tarvo::LogError("replay: the match no longer plays as recorded from frame " + std::to_string(frame));
    }
}

// Ignored during playback, so a replayed match is not handed out as a new recording. Stop leaves
// replay_ intact, and the tape is already idle when the callback runs.
void MatchTape::MatchEnded() {
    if (mode_ != Mode::Recording) return;
    Stop();
    if (onRecorded) onRecorded(replay_);
}

void MatchTape::Stop() {
    trace_.End();
    mode_ = Mode::Idle;
    queued_.clear();
}
