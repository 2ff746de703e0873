#pragma once
#include "engine/core/Coroutine.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Component;
class Sequence;

// What a suspended sequence is waiting for.
enum class WaitKind { None, NextFrame, FixedStep, Seconds, Until, Sequence };

// Shared bookkeeping of one running sequence; handles refer to it weakly.
struct SequenceState {
    coro::coroutine_handle<> handle;
    std::weak_ptr<Object> owner;  // the owning component
    Component* ownerRaw = nullptr;
    WaitKind wait = WaitKind::None;
    uint64_t waitFrame = 0;       // frame index when the wait began
    uint64_t waitFixedStep = 0;   // fixed step index when the wait began
    double waitUntilTime = 0.0;   // game time at which a Seconds wait ends
    std::function<bool()> until;
    std::shared_ptr<SequenceState> waitingOn;  // child sequence being awaited
    std::weak_ptr<SequenceState> parent;       // sequence awaiting this one
    bool done = false;
    bool stopped = false;
    bool running = false;
};

// Handle to a started sequence: tells whether it is still running and lets
// another sequence wait for it.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceState> s) : state_(std::move(s)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->done && !s->stopped;
    }
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<SequenceState> State() const { return state_.lock(); }
    bool operator==(const SequenceHandle& o) const { return State() == o.State(); }

private:
    std::weak_ptr<SequenceState> state_;
};

// Awaitables a sequence may co_await.
struct NextFrame {};                 // resume after the next frame's updates
struct NextFixedStep {};             // resume after the next physics step
struct WaitSeconds { double seconds; };  // game time, scaled by the time scale
// Checked once per frame. Write the condition as a NAMED lambda:
//     auto loaded = [req] { return req->isDone(); };
//     co_await WaitUntil(loaded);
// g++ 12 bit-copies a lambda temporary written inside a co_await operand and
// destroys both copies, so its captures (a shared_ptr...) would be released
// twice. A named lambda lives in the coroutine frame and is copied properly.
struct WaitUntil {
    template <class F>
    explicit WaitUntil(const F& condition) : condition(condition) {}
    std::function<bool()> condition;
};
struct WaitSecondsRealtime { double seconds; };          // unscaled time

// A timed sequence: a C++20 coroutine returning Sequence. Nothing runs until
// it is started by a component (Component::StartSequence) or awaited inside
// another sequence (which starts it under the same owner and waits for it).
class Sequence {
public:
    struct promise_type {
        std::shared_ptr<SequenceState> state = std::make_shared<SequenceState>();

        Sequence get_return_object() {
            state->handle = coro::coroutine_handle<promise_type>::from_promise(*this);
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            SequenceState* state;
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(coro::coroutine_handle<>) noexcept {}
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(NextFixedStep);
        WaitAwaiter await_transform(WaitSeconds w);
        WaitAwaiter await_transform(WaitSecondsRealtime w);
        WaitAwaiter await_transform(const WaitUntil& w);
        WaitAwaiter await_transform(Sequence child);
        WaitAwaiter await_transform(const SequenceHandle& other);
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    // Engine use: hands the coroutine over to the scheduler.
    std::shared_ptr<SequenceState> Release();

private:
    explicit Sequence(coro::coroutine_handle<promise_type> h) : h_(h) {}
    coro::coroutine_handle<promise_type> h_;
};

// Owns every running sequence and resumes them at the points of the frame.
class SequenceScheduler {
public:
    ~SequenceScheduler();
    // Registers and runs the first step at once.
    SequenceHandle Start(Component* owner, Sequence seq);
    static void Stop(const std::shared_ptr<SequenceState>& s);
    void ResumeFixedStepWaiters(uint64_t fixedStepIndex);
    void ResumeFrameWaiters(uint64_t frameIndex, double gameTime, double realTime);
    void Reap();  // frees finished and stopped sequences
    size_t RunningCount() const;
    void Clear();

    // Runs one step of s (engine use).
    static void Resume(const std::shared_ptr<SequenceState>& s);

private:
    std::vector<std::shared_ptr<SequenceState>> running_;
};

}  // namespace eng
