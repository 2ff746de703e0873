#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

namespace eng {

// Frame interval statistics, in milliseconds.
struct FrameStats {
    size_t intervals = 0;
    double targetMs = 0.0;
    double meanMs = 0.0;
    double medianMs = 0.0;
    double p99Ms = 0.0;
    double minMs = 0.0;
    double maxMs = 0.0;
    double jitterMs = 0.0;  // standard deviation of the intervals
    double workMedianMs = 0.0;  // time from a frame's start to its wait (the frame's own cost)
    double workP99Ms = 0.0;
};

// Holds the main loop to a target frame rate: sleeps most of the wait with
// SDL_Delay and spins the last couple of milliseconds, so frames begin on
// their deadlines. Measures the real interval between frame starts.
class FramePacer {
public:
    FramePacer();

    // Call when a frame begins: seconds since the previous frame began,
    // capped at `maxDelta` (the first frame after Start or Reset counts as one
    // target interval).
    float BeginFrame(int targetFps, float maxDelta);
    // Waits until the next frame's deadline. A target of 0 or less: no wait.
    void WaitForNextFrame(int targetFps);
    // How many frames waited for a deadline so far.
    uint64_t waits() const { return waits_; }
    // Ends a frame without waiting, where something else paces the frames (the browser).
    void EndFrame();
    // Forget the timeline (after the app was suspended), keep the statistics.
    void Reset();

    // Intervals kept: the most recent ones, up to this many.
    static constexpr size_t kKept = 36000;
    void Record(double seconds);
    FrameStats Stats(int targetFps) const;
    void RecordWork(double seconds);
    void ClearStats() {
        intervals_.clear();
        work_.clear();
    }

private:
    double Now() const;
    double frequency_;
    double lastBegin_ = -1.0;
    double deadline_ = -1.0;
    uint64_t waits_ = 0;
    std::deque<double> intervals_;  // seconds
    std::deque<double> work_;       // seconds
};

}  // namespace eng
