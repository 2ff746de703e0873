/*
 * Runs coroutines step by step for the components that own them. A co_await records in the shared
 * SequenceState what the sequence waits for; the scheduler's two passes, one for fixed steps and
 * one for frames, compare that record with the clock and resume what is due. Finishing, stopping
 * and failing set flags in the same state, and a started coroutine's frame lives on until Reap
 * destroys it. Reap belongs outside the passes, since both walk the running list by index.
 */
#include "engine/core/Sequence.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// The weak reference is tested first because ownerRaw alone cannot tell whether the component
// still lives. The component's enabled flag plays no part, so a disabled component on an active
// object keeps its sequences.
bool OwnerCanRun(const SequenceState& s) {
    if (s.owner.expired() || !s.ownerRaw) return false;
    GameObject* go = s.ownerRaw->gameObject();
    return go && go->activeInHierarchy() && !go->IsDestroyScheduled();
}
}  // namespace

// Reached after an exception too, since final_suspend follows unhandled_exception. The returned
// handle is resumed next, so a waiting parent goes on without a scheduler pass.
coro::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
    auto& st = h.promise().state;
    st->done = true;
    st->wait = WaitKind::None;
    if (auto parent = st->parent.lock()) {
        if (parent->waitingOn == st && !parent->stopped && !parent->done && OwnerCanRun(*parent)) {
            parent->waitingOn.reset();
            parent->wait = WaitKind::None;
            return parent->handle;  // the awaiting sequence continues at once
        }
    }
    return coro::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        spdlog::error("sequence stopped by an exception: {}", e.what());
    } catch (...) {
        spdlog::error("sequence stopped by an unknown exception");
    }
    // Ends this sequence alone: a parent awaiting it still continues from FinalAwaiter, as if the
    // child had finished normally.
    state->stopped = true;
}

using WaitAwaiter = Sequence::promise_type::WaitAwaiter;

WaitAwaiter Sequence::promise_type::await_transform(NextFrame) {
    state->wait = WaitKind::NextFrame;
    state->waitFrame = Time::frameCount();
    return {state.get(), false};
}

WaitAwaiter Sequence::promise_type::await_transform(NextFixedStep) {
    state->wait = WaitKind::FixedStep;
    state->waitFixedStep = Time::fixedStepCount();
    return {state.get(), false};
}

WaitAwaiter Sequence::promise_type::await_transform(WaitSeconds w) {
    state->wait = WaitKind::Seconds;
    state->waitFrame = Time::frameCount();
    // At game time 10.0 a wait of 0.5 ends at 10.5; the recorded frame makes even a wait of 0 last
    // until a later frame.
    state->waitUntilTime = Time::time() + w.seconds;
    return {state.get(), false};
}

WaitAwaiter Sequence::promise_type::await_transform(WaitSecondsRealtime w) {
    state->wait = WaitKind::Seconds;
    state->waitFrame = Time::frameCount();
    // At unscaled time 10 a wait of 2 stores -12, and ResumeFrameWaiters then compares real time
    // with 12.
    state->waitUntilTime = -(Time::unscaledTime() + w.seconds);  // negative marks real time
    return {state.get(), false};
}

WaitAwaiter Sequence::promise_type::await_transform(const WaitUntil& w) {
    state->wait = WaitKind::Until;
    state->waitFrame = Time::frameCount();
    state->until = w.condition;
    return {state.get(), false};
}

WaitAwaiter Sequence::promise_type::await_transform(Sequence child) {
    if (state->stopped || !OwnerCanRun(*state)) return {state.get(), false};
    SequenceHandle h = state->ownerRaw->StartSequence(std::move(child));
    return await_transform(h);
}

WaitAwaiter Sequence::promise_type::await_transform(const SequenceHandle& other) {
    auto child = other.State();
    // A child that ended during its first step is caught here, and the awaiting sequence goes on
    // without suspending.
    if (!child || child->done || child->stopped) return {state.get(), true};
    state->wait = WaitKind::Sequence;
    state->waitFrame = Time::frameCount();
    state->waitingOn = child;
    // A child remembers one parent, so a second waiter replaces the first; the frame pass still
    // resumes the first, because it checks waitingOn itself.
    child->parent = state;
    return {state.get(), false};
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();  // never started
}

// Gives up ownership, so the destructor no longer destroys the frame. An empty or moved-from
// Sequence yields null, which Start answers with an empty handle.
std::shared_ptr<SequenceState> Sequence::Release() {
    if (!h_) return nullptr;
    auto st = h_.promise().state;
    h_ = nullptr;
    return st;
}

SequenceScheduler::~SequenceScheduler() { Clear(); }

SequenceHandle SequenceScheduler::Start(Component* owner, Sequence seq) {
    auto st = seq.Release();
    if (!st) return {};
    st->owner = owner->weak_from_this();
    st->ownerRaw = owner;
    if (!OwnerCanRun(*st)) {
        spdlog::warn("sequence not started: its owner '{}' is inactive", owner->name());
        st->stopped = true;
        // Listed although it will not run: Release took the frame away from seq, and Reap frees
        // what it finds in running_.
        running_.push_back(st);
        return SequenceHandle(st);
    }
    running_.push_back(st);
    owner->sequences_.push_back(st);
    Resume(st);
    return SequenceHandle(st);
}

// Leaves the frame alone, so a sequence may stop itself: its code runs on to the next suspension
// and is not resumed after that.
void SequenceScheduler::Stop(const std::shared_ptr<SequenceState>& s) {
    if (s && !s->done) s->stopped = true;
}

void SequenceScheduler::Resume(const std::shared_ptr<SequenceState>& s) {
    if (s->done || s->stopped) return;
    // An inactive owner ends the sequence rather than pausing it; activating the object later does
    // not bring it back.
    if (!OwnerCanRun(*s)) {
        s->stopped = true;
        return;
    }
    // Cleared before resuming, because the step records its next wait in these same fields.
    s->wait = WaitKind::None;
    s->until = nullptr;
    s->handle.resume();
}

// Both passes walk the sequences running when the pass began: those started
// during it are appended (nothing is removed before Reap), so an index bound
// taken at the start leaves them for the next pass without copying the list.
void SequenceScheduler::ResumeFixedStepWaiters(uint64_t fixedStepIndex) {
    const size_t n = running_.size();
    for (size_t i = 0; i < n && i < running_.size(); ++i) {
        const SequenceState& st = *running_[i];  // stays alive until Reap, whatever the list does
        if (st.wait == WaitKind::FixedStep && !st.done && !st.stopped && fixedStepIndex > st.waitFixedStep) {
            std::shared_ptr<SequenceState> s = running_[i];  // the list may grow while it runs
            Resume(s);
        }
    }
}

void SequenceScheduler::ResumeFrameWaiters(uint64_t frameIndex, double gameTime, double realTime) {
    const size_t n = running_.size();
    for (size_t i = 0; i < n && i < running_.size(); ++i) {
        SequenceState* s = running_[i].get();  // stays alive until Reap, whatever the list does
        if (s->done || s->stopped) continue;
        // A wait begun in frame 7 becomes due at index 8 at the earliest.
        bool later = frameIndex > s->waitFrame;
        bool go = false;
        switch (s->wait) {
            case WaitKind::NextFrame: go = later; break;
            case WaitKind::Seconds:
                go = later && (s->waitUntilTime >= 0 ? gameTime + 1e-9 >= s->waitUntilTime
                                                     : realTime + 1e-9 >= -s->waitUntilTime);
                break;
            case WaitKind::Until: go = later && s->until && s->until(); break;
            // Needs no later frame. This also frees a parent whose child was stopped while
            // suspended and so did not reach FinalAwaiter.
            case WaitKind::Sequence: go = !s->waitingOn || s->waitingOn->done || s->waitingOn->stopped; break;
            default: break;
        }
        if (go) {
            s->waitingOn.reset();
            std::shared_ptr<SequenceState> keep = running_[i];  // the list may grow while it runs
            Resume(keep);
        }
    }
}

void SequenceScheduler::Reap() {
    auto dead = [](const std::shared_ptr<SequenceState>& s) { return s->done || s->stopped; };
    std::vector<std::shared_ptr<SequenceState>> gone;
    auto it = std::stable_partition(running_.begin(), running_.end(), [&](auto& s) { return !dead(s); });
    // Dead entries leave the list before a frame is destroyed, because that runs the destructors
    // of the coroutine's locals, which may call back into the scheduler.
    gone.assign(std::make_move_iterator(it), std::make_move_iterator(running_.end()));
    running_.erase(it, running_.end());
    for (auto& s : gone) {
        if (s->handle) {
            auto h = s->handle;
            s->handle = nullptr;
            s->waitingOn.reset();
            h.destroy();  // the promise (and its reference to s) goes with the frame
        }
    }
}

size_t SequenceScheduler::RunningCount() const {
    // Finished and stopped sequences stay listed until Reap, so the list's size would count too
    // many.
    return static_cast<size_t>(std::count_if(running_.begin(), running_.end(),
                                             [](auto& s) { return !s->done && !s->stopped; }));
}

void SequenceScheduler::Clear() {
    for (auto& s : running_) s->stopped = true;
    Reap();
}

}  // namespace eng
