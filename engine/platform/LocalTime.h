#pragma once
// Local calendar over the system time zone (TZ honoured; after changing TZ call tzset()).
// Conversions go through localtime_r/mktime with tm_isdst = -1, so days across a DST change
// are 23 or 25 hours long, as they are on the player's wall clock.
#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using WallTime = std::chrono::system_clock::time_point;

struct LocalDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    auto operator<=>(const LocalDate&) const = default;

    bool IsValid() const;
    LocalDate AddDays(int days) const;
    int Weekday() const;  // 0 = Sunday .. 6 = Saturday
};

// Days from a to b (negative when b is earlier).
int DaysBetween(const LocalDate& a, const LocalDate& b);

struct TimeOfDay {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59 (a leap second reads as 59)
    auto operator<=>(const TimeOfDay&) const = default;
    int SecondsSinceMidnight() const { return hour * 3600 + minute * 60 + second; }
};

struct LocalDateTime {
    LocalDate date;
    TimeOfDay time;
    auto operator<=>(const LocalDateTime&) const = default;
};

// Whole seconds; the fraction is dropped (rounded towards the past).
LocalDateTime ToLocal(WallTime t);
// A local time that a DST change skips reads as the instant mktime normalises it to.
WallTime FromLocal(const LocalDateTime& local);
// The first instant of that local day.
WallTime LocalMidnight(const LocalDate& date);

// "2026-12-31T23:59:58", local time.
std::string FormatIsoLocal(WallTime t);
// Accepts "YYYY-MM-DDTHH:MM:SS", "YYYY-MM-DDTHH:MM" and "YYYY-MM-DD" (midnight), a blank in
// place of the T; rejects anything else, including out-of-range fields, years outside
// [kMinIsoYear, kMaxIsoYear] (the clock's 64-bit nanoseconds end in 2262) and zone suffixes.
inline constexpr int kMinIsoYear = 1900;
inline constexpr int kMaxIsoYear = 2200;
std::optional<WallTime> ParseIsoLocal(std::string_view text);

}  // namespace eng
