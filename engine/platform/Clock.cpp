/*
 * Reads as a base instant plus the seconds fed since, with one mutex over both.
 */
#include "engine/platform/Clock.h"

#include <cmath>

namespace eng {

WallTime ManualClock::Now() const {
    std::lock_guard lock(mutex_);
    // Rounds the whole sum once; rounding every step would let the error grow.
    return base_ + WallTime::duration(std::llround(seconds_ * WallTime::period::den / WallTime::period::num));
}

void ManualClock::Set(WallTime t) {
    std::lock_guard lock(mutex_);
    base_ = t;
    seconds_ = 0;
}

void ManualClock::AdvanceTicks(WallTime::duration d) {
    std::lock_guard lock(mutex_);
    base_ += d;
}

void ManualClock::AdvanceSeconds(double seconds) {
    std::lock_guard lock(mutex_);
    seconds_ += seconds;
}

}  // namespace eng
