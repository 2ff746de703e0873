#pragma once
// The player's local calendar as the daily rewards read it: the engine's clock (settable in
// tests and by --now) seen through the system time zone.
#include <cstdint>
#include <string>

#include "engine/platform/LocalTime.h"

class LocalDay {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;  // one tick is 100 ns
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    // The engine's clock, else the system clock.
    static eng::WallTime Now();
    static eng::LocalDate Today();
    // Midnight of `date` as ticks since midnight of 1 January of the year 1 (proleptic Gregorian
    // calendar, no zone offset): the stored form of the last login date.
    static int64_t Ticks(const eng::LocalDate& date);
    static int64_t TodayTicks() { return Ticks(Today()); }
    // From now to the next local midnight (a day across a DST change is 23 or 25 hours long).
    static double SecondsUntilMidnight();
    // Today's day of the month, month and year in decimal, one after the other ("532024" for
    // the 5th of March 2024): the date part of a daily quest's claim key.
    static std::string ClaimDate();
};
