#pragma once
// The clock behind wall time and local dates, a service so that a test or `--now` can start
// the game at any instant (23:59:58 on the 31st) and watch it cross midnight.
#include <atomic>
#include <chrono>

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
// Readable from any thread.
class ManualClock final : public Clock {
public:
    explicit ManualClock(WallTime start = WallTime{}) : ticks_(start.time_since_epoch().count()) {}

    WallTime Now() const override { return WallTime(WallTime::duration(ticks_.load(std::memory_order_relaxed))); }
    void Set(WallTime t) { ticks_.store(t.time_since_epoch().count(), std::memory_order_relaxed); }
    template <typename Rep, typename Period>
    void Advance(std::chrono::duration<Rep, Period> d) {
        ticks_.fetch_add(std::chrono::duration_cast<WallTime::duration>(d).count(), std::memory_order_relaxed);
    }
    void AdvanceSeconds(double seconds) { Advance(std::chrono::duration<double>(seconds)); }

private:
    std::atomic<WallTime::duration::rep> ticks_;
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
