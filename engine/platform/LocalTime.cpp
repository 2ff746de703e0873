/*
 * Converts between clock instants, broken-down local times and ISO text. Day arithmetic runs on a
 * serial day count without any time zone, while conversions to and from instants ask the C library
 * for the zone's rules. Parsing checks the shape, then the ranges, then the year limits, and only
 * then builds an instant.
 */
#include "engine/platform/LocalTime.h"

#include <cstdio>
#include <ctime>

namespace eng {
namespace {

using namespace std::chrono;

// A day past the month's end rolls over: 30 February 2023 becomes 2 March.
sys_days ToDays(const LocalDate& d) {
    return sys_days(year{d.year} / month{static_cast<unsigned>(d.month)} / day{static_cast<unsigned>(d.day)});
}

LocalDate FromDays(sys_days days) {
    year_month_day ymd(days);
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// Reads exactly `count` digits at text[pos].
bool Digits(std::string_view text, size_t pos, size_t count, int& out) {
    if (pos + count > text.size()) return false;
    out = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

bool LocalDate::IsValid() const {
    // Checked before the casts, since chrono's month and day hold only small unsigned values; the
    // calendar check then rejects dates such as 2023-02-29.
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    return year_month_day(std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                          std::chrono::day{static_cast<unsigned>(day)})
        .ok();
}

// Goes through the day count, so month ends and leap years need no special care: 2024-02-28 plus 2
// is 2024-03-01.
LocalDate LocalDate::AddDays(int days) const { return FromDays(ToDays(*this) + std::chrono::days{days}); }

int LocalDate::Weekday() const { return static_cast<int>(weekday(ToDays(*this)).c_encoding()); }

int DaysBetween(const LocalDate& a, const LocalDate& b) {
    return static_cast<int>((ToDays(b) - ToDays(a)).count());
}

LocalDateTime ToLocal(WallTime t) {
    // floor, not truncation, keeps times before 1970 right: -0.5 s becomes second -1, not 0.
    const std::time_t secs = static_cast<std::time_t>(floor<seconds>(t.time_since_epoch()).count());
    std::tm tm{};
    localtime_r(&secs, &tm);
    return {{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}, {tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec}};
}

WallTime FromLocal(const LocalDateTime& local) {
    std::tm tm{};
    tm.tm_year = local.date.year - 1900;
    tm.tm_mon = local.date.month - 1;
    tm.tm_mday = local.date.day;
    tm.tm_hour = local.time.hour;
    tm.tm_min = local.time.minute;
    tm.tm_sec = local.time.second;
    tm.tm_isdst = -1;  // let the zone rules decide, so DST days come out right
    return system_clock::from_time_t(std::mktime(&tm));
}

WallTime LocalMidnight(const LocalDate& date) { return FromLocal({date, {}}); }

std::string FormatIsoLocal(WallTime t) {
    const LocalDateTime l = ToLocal(t);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", l.date.year, l.date.month, l.date.day,
                  l.time.hour, l.time.minute, l.time.second);
    return text;
}

std::optional<WallTime> ParseIsoLocal(std::string_view text) {
    LocalDateTime l;
    // The length test comes before text[4] and text[7] are read, so a short text is not indexed
    // past its end.
    if (!Digits(text, 0, 4, l.date.year) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, l.date.month) ||
        text[7] != '-' || !Digits(text, 8, 2, l.date.day))
        return std::nullopt;
    // Past the date only 16 characters (to the minute) or 19 (to the second) fit, so text[16] is
    // read only when it exists.
    if (text.size() > 10) {
        const bool minutesOnly = text.size() == 16;
        if ((text.size() != 19 && !minutesOnly) || (text[10] != 'T' && text[10] != ' ') ||
            !Digits(text, 11, 2, l.time.hour) || text[13] != ':' || !Digits(text, 14, 2, l.time.minute))
            return std::nullopt;
        if (!minutesOnly && (text[16] != ':' || !Digits(text, 17, 2, l.time.second))) return std::nullopt;
    }
    // Digits admits no sign, so the time fields need only upper limits.
    if (!l.date.IsValid() || l.time.hour > 23 || l.time.minute > 59 || l.time.second > 59) return std::nullopt;
    // The clock counts nanoseconds in 64 bits: about 1678 to 2261. Years past that would overflow.
    if (l.date.year < kMinIsoYear || l.date.year > kMaxIsoYear) return std::nullopt;
    return FromLocal(l);
}

}  // namespace eng
