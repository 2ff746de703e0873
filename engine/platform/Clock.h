#pragma once
// The clock behind wall time and local dates, a service so that a test or `--now` can start
// the game at any instant (23:59:58 on the 31st) and watch it cross midnight.
#include <chrono>
#include <mutex>

#include "engine/platform/LocalTime.h"

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    virtual WallTime Now() const = 0;

    LocalDateTime LocalNow() const { return ToLocal(Now()); }
    LocalDate Today() const { return ToLocal(Now()).date; }
};

// The real wall clock.
class SystemClock final : public Clock {
public:
    WallTime Now() const override { return std::chrono::system_clock::now(); }
};

// Stands still until told: the engine feeds it the frame time when headless, tests set it.
// Fed seconds are summed exactly enough that 60 frames of 1/30 s make 2 s to the nanosecond.
// Readable from any thread.
class ManualClock final : public Clock {
public:
    explicit ManualClock(WallTime start = WallTime{}) : base_(start) {}

    WallTime Now() const override;
    void Set(WallTime t);
    template <typename Rep, typename Period>
    void Advance(std::chrono::duration<Rep, Period> d) {
        AdvanceTicks(std::chrono::duration_cast<WallTime::duration>(d));
    }
    void AdvanceSeconds(double seconds);

private:
    void AdvanceTicks(WallTime::duration d);

    mutable std::mutex mutex_;
    WallTime base_;
    double seconds_ = 0;  // fed frame time, kept apart from base_ so it does not round per step
};

// Starts at a given instant and then runs with real time (monotonic, so a change of the
// system clock does not move it): `--now` in a window.
class OffsetClock final : public Clock {
public:
    explicit OffsetClock(WallTime start) : start_(start), origin_(std::chrono::steady_clock::now()) {}

    WallTime Now() const override {
        return start_ + std::chrono::duration_cast<WallTime::duration>(std::chrono::steady_clock::now() - origin_);
    }

private:
    WallTime start_;
    std::chrono::steady_clock::time_point origin_;
};

}  // namespace eng
