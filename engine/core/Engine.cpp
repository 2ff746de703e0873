/*
 * Advances the game one frame at a time and gives game code a global way to reach the engine it
 * runs in. RunFrame settles the clock first, then drives the scene's passes, the sequences and the
 * subsystems against it. The static Time accessors read that same clock through the current
 * engine, so an engine must exist before they are called.
 */
#include "engine/core/Engine.h"

#include <algorithm>

namespace eng {

namespace {
Engine* g_current = nullptr;
}

// Engines can nest: each remembers the one that was current before it, and its destruction hands
// that role back.
Engine::Engine() : previous_(g_current) { g_current = this; }

Engine::~Engine() {
    // Runs while this engine can still be the current one, because OnDestroy callbacks may reach
    // it through Engine::Get.
    Shutdown();
    if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // Objects go first, while the services that their OnDisable and OnDestroy may look up are
    // still registered.
    scene_.Clear();
    subsystems_.clear();
    services_.clear();
    while (!owned_.empty()) owned_.pop_back();  // reverse order of registration
}

void Engine::RunFrame() { RunFrame(fixedFrameDelta_); }

void Engine::RunFrame(float unscaledDelta) {
    Engine* outer = g_current;
    // With several engines alive, callbacks must see the one that is running them; the previous
    // one is restored at the end.
    g_current = this;
    TimeState& t = time_;
    t.frameCount++;
    t.unscaledDeltaTime = unscaledDelta;
    t.deltaTime = unscaledDelta * t.timeScale;
    t.unscaledTime += unscaledDelta;
    t.time += t.deltaTime;

    for (Subsystem* s : subsystems_) s->BeginFrame(*this);

    // Fixed steps. The accumulator is in game time and capped so a long
    // frame cannot run an unbounded number of physics steps. A time scale set
    // during the steps (a pause) counts from the next frame: this frame's game
    // time has passed already, so all of its steps run.
    accumulator_ += std::min(t.deltaTime, t.maximumDeltaTime);
    const double step = t.fixedDeltaTime;
    const bool gameTimeRuns = t.timeScale > 0.0f;
    // At 1/30 s a frame and 0.02 s a step, three frames run 1, 2 and 2 steps, leaving about
    // 0.0133, 0.0067 and 0. Rounding can put that last sum a hair under a full step; the 1e-9
    // slack still runs it on time.
    while (gameTimeRuns && accumulator_ + 1e-9 >= step) {
        accumulator_ -= step;
        t.inFixedStep = true;
        scene_.StartPendingComponents();
        scene_.ForEachRunningComponent(kFixedUpdatePass, [](Component& c) { c.FixedUpdate(); });
        for (Subsystem* s : subsystems_) s->FixedStep(*this, t.fixedDeltaTime);
        // Counted before the waiters resume, so they are given the number of the step that has
        // just finished.
        t.fixedStepCount++;
        scene_.sequences().ResumeFixedStepWaiters(t.fixedStepCount);
        t.inFixedStep = false;
    }

    scene_.StartPendingComponents();
    scene_.ForEachRunningComponent(kUpdatePass, [](Component& c) { c.Update(); });
    scene_.sequences().ResumeFrameWaiters(t.frameCount, t.time, t.unscaledTime);
    scene_.ForEachRunningComponent(kLateUpdatePass, [](Component& c) { c.LateUpdate(); });
    for (Subsystem* s : subsystems_) s->AfterUpdate(*this);
    for (Subsystem* s : subsystems_) s->Render(*this);

    scene_.FlushDestroys();
    scene_.sequences().Reap();
    for (Subsystem* s : subsystems_) s->EndFrame(*this);
    g_current = outer ? outer : this;
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n && !quitRequested_; ++i) RunFrame();
}

bool Engine::RunUntil(const std::function<bool()>& cond, int maxFrames) {
    // The condition is tested before the first frame too, so one that already holds runs no frame.
    for (int i = 0; i < maxFrames; ++i) {
        if (cond()) return true;
        RunFrame();
    }
    return cond();
}

void Engine::SetApplicationPaused(bool paused) {
    // Repeated calls with the same value stop here, so components hear of changes only.
    if (paused_ == paused) return;
    paused_ = paused;
    scene_.BroadcastApplicationPause(paused);
}

// Time accessors read the current engine.
float Time::deltaTime() { return Engine::Get().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Get().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Get().time().fixedDeltaTime; }
double Time::time() { return Engine::Get().time().time; }
double Time::unscaledTime() { return Engine::Get().time().unscaledTime; }
float Time::timeScale() { return Engine::Get().time().timeScale; }
// Negative scales become 0, which stops game time while unscaled time goes on.
void Time::SetTimeScale(float s) { Engine::Get().time().timeScale = std::max(0.0f, s); }
uint64_t Time::frameCount() { return Engine::Get().time().frameCount; }
uint64_t Time::fixedStepCount() { return Engine::Get().time().fixedStepCount; }
int Time::targetFrameRate() { return Engine::Get().time().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Engine::Get().time().targetFrameRate = fps; }
TimeState& Time::State() { return Engine::Get().time(); }

}  // namespace eng
