/*
 * Checks how instants turn into local dates and times and back, and how the clocks built on them
 * move. The parameterised cases run once per zone: the fixture sets TZ, text is parsed into a
 * WallTime, a ManualClock is advanced, and the result is compared as text or as a LocalDate. TZ
 * belongs to the whole process, so the zone must be in place before the first conversion.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform/Clock.h"

namespace {

using namespace std::chrono;
using eng::LocalDate;
using eng::ManualClock;

// Runs a test under a time zone, restoring the previous one afterwards.
class PlatformClockInZone : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string zone = GetParam();
        // A name with a slash needs a zoneinfo file, while UTC0 spells out its own offset and
        // needs none.
        if (zone.find('/') != std::string::npos && !std::filesystem::exists("/usr/share/zoneinfo/" + zone))
            GTEST_SKIP() << "time zone data missing (Debian package tzdata)";
        // Copied into a string at once, because the pointer from getenv may be invalid after the
        // setenv below.
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone.c_str(), 1);
        // The C library keeps its own parsed copy of the zone; tzset makes it read TZ again.
        tzset();
    }
    void TearDown() override {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    // A failed parse is recorded and the test goes on with a default WallTime, so an empty
    // optional is never dereferenced.
    static eng::WallTime Iso(const char* text) {
        auto t = eng::ParseIsoLocal(text);
        EXPECT_TRUE(t) << text;
        return t.value_or(eng::WallTime{});
    }

private:
    std::optional<std::string> saved_;
};

TEST_P(PlatformClockInZone, ClockCrossesMidnightMonthAndYear) {
    struct Case {
        const char* start;
        double advanceSeconds;
        int frames;  // the advance is fed as this many equal frame steps
        const char* expected;
        LocalDate day;
    };
    // A step of 1/30 s is no whole number of nanoseconds. Cut to 33,333,333 ns, 60 of them make
    // 1.99999998 s and the first row would still read 23:59:59, so the clock has to carry the
    // fraction. The 1.9 s row shows that formatting drops a part second.
    const Case cases[] = {
        {"2026-12-31T23:59:58", 2, 60, "2027-01-01T00:00:00", {2027, 1, 1}},
        {"2026-12-31T23:59:58", 1.9, 57, "2026-12-31T23:59:59", {2026, 12, 31}},
        {"2026-02-28T23:59:59", 1, 1, "2026-03-01T00:00:00", {2026, 3, 1}},
        {"2028-02-28T23:59:59", 1, 30, "2028-02-29T00:00:00", {2028, 2, 29}},
        {"2026-04-30T23:00:00", 3600, 1, "2026-05-01T00:00:00", {2026, 5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        ManualClock clock(Iso(c.start));
        EXPECT_EQ(eng::FormatIsoLocal(clock.Now()), c.start);
        for (int i = 0; i < c.frames; ++i) clock.AdvanceSeconds(c.advanceSeconds / c.frames);
        EXPECT_EQ(eng::FormatIsoLocal(clock.Now()), c.expected);
        EXPECT_EQ(clock.Today(), c.day);
    }
    ManualClock clock(Iso("2027-01-01T00:00:00"));
    EXPECT_EQ(eng::LocalMidnight({2027, 1, 1}), clock.Now());
    clock.Advance(hours(13) + minutes(5) + seconds(7));
    EXPECT_EQ(eng::LocalMidnight(clock.Today()), Iso("2027-01-01T00:00:00"));
    EXPECT_EQ(clock.LocalNow().time, (eng::TimeOfDay{13, 5, 7}));
}

// Also runs OneInstantHasTheLocalDateOfTheZone further down, since googletest expands the suites
// only when the program starts.
INSTANTIATE_TEST_SUITE_P(Zones, PlatformClockInZone, ::testing::Values("UTC0", "America/New_York", "Europe/Berlin"));

// A suite of its own: the instantiation above does not reach a derived fixture, so this one has
// its own below.
class PlatformClockDst : public PlatformClockInZone {};

TEST_P(PlatformClockDst, LocalDaysFollowDaylightSavingChanges) {
    const std::string zone = GetParam();
    struct Case {
        const char* zone;
        LocalDate day;
        int hours;
    };
    const Case cases[] = {
        {"UTC0", {2026, 3, 29}, 24},
        {"Europe/Berlin", {2026, 3, 29}, 23},  {"Europe/Berlin", {2026, 10, 25}, 25},
        {"Europe/Berlin", {2026, 6, 1}, 24},   {"America/New_York", {2026, 3, 8}, 23},
        {"America/New_York", {2026, 11, 1}, 25},
    };
    for (const Case& c : cases) {
        if (zone != c.zone) continue;
        SCOPED_TRACE(c.day.month);
        // Subtracting instants gives the real length of the day. In Berlin 29 March 2026 starts at
        // 23:00 UTC the day before and ends at 22:00 UTC, hence 23 hours.
        const auto length = eng::LocalMidnight(c.day.AddDays(1)) - eng::LocalMidnight(c.day);
        EXPECT_EQ(duration_cast<hours>(length).count(), c.hours);
        EXPECT_EQ(eng::ToLocal(eng::LocalMidnight(c.day)).date, c.day);
    }
    if (zone == "Europe/Berlin") {
        // The hour from 02:00 is skipped that night, so 03:00:00 follows 01:59:59. The October day
        // has 25 hours, so 24 hours after midnight it is 23:00 on the same date.
        ManualClock clock(Iso("2026-03-29T01:59:59"));
        clock.Advance(seconds(1));
        EXPECT_EQ(eng::FormatIsoLocal(clock.Now()), "2026-03-29T03:00:00");
        clock.Set(Iso("2026-10-25T00:00:00"));
        clock.Advance(hours(24));
        EXPECT_EQ(eng::FormatIsoLocal(clock.Now()), "2026-10-25T23:00:00");
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, PlatformClockDst, ::testing::Values("UTC0", "America/New_York", "Europe/Berlin"));

TEST_P(PlatformClockInZone, OneInstantHasTheLocalDateOfTheZone) {
    // New York is five hours behind UTC in winter and still in the old year; Berlin is one hour
    // ahead.
    const auto instant = sys_days{2027y / 1 / 1} + hours(3);  // 03:00 UTC
    const std::string zone = GetParam();
    const std::string expected = zone == "UTC0" ? "2027-01-01T03:00:00"
                                 : zone == "America/New_York" ? "2026-12-31T22:00:00"
                                                              : "2027-01-01T04:00:00";
    EXPECT_EQ(eng::FormatIsoLocal(instant), expected);
    EXPECT_EQ(eng::ParseIsoLocal(expected), instant);
}

TEST(PlatformLocalTime, IsoParsingAcceptsItsFormsAndRejectsTheRest) {
    const auto full = eng::ParseIsoLocal("2026-12-31T23:59:58");
    ASSERT_TRUE(full);
    EXPECT_EQ(eng::FormatIsoLocal(*full), "2026-12-31T23:59:58");
    EXPECT_EQ(eng::ParseIsoLocal("2026-12-31 23:59:58"), full);
    EXPECT_EQ(eng::ParseIsoLocal("2026-12-31T23:59"), *full - seconds(58));
    EXPECT_EQ(eng::ParseIsoLocal("2026-12-31"), eng::LocalMidnight({2026, 12, 31}));
    // The last three are well-formed real dates and fail on range alone; 2026-02-29 fails because
    // 2026 is no leap year.
    for (const char* bad : {"", "garbage", "2026-13-01T00:00:00", "2026-02-29T00:00:00", "2026-04-31",
                            "2026-12-31T24:00:00", "2026-12-31T23:60:00", "2026-12-31T23:59:60",
                            "2026-12-31T23:59:58Z", "2026-12-31T23:59:58+01:00", "2026-1-31", "2026/12/31",
                            "2026-12-31T23", "2026-12-31X23:59:58", "+026-12-31",
                            // beyond what the clock holds
                            "9999-12-31T23:59:59", "2300-01-01", "1899-12-31"})
        EXPECT_FALSE(eng::ParseIsoLocal(bad)) << bad;
}

TEST(PlatformLocalTime, DateArithmetic) {
    // The extra parentheses keep the preprocessor from splitting the braces at their commas.
    EXPECT_EQ((LocalDate{2026, 12, 31}.AddDays(1)), (LocalDate{2027, 1, 1}));
    EXPECT_EQ((LocalDate{2028, 3, 1}.AddDays(-1)), (LocalDate{2028, 2, 29}));
    EXPECT_EQ(eng::DaysBetween({2026, 12, 25}, {2027, 1, 1}), 7);
    EXPECT_EQ(eng::DaysBetween({2027, 1, 1}, {2026, 12, 25}), -7);
    EXPECT_EQ((LocalDate{2026, 12, 31}.Weekday()), 4);  // a Thursday
    EXPECT_FALSE((LocalDate{2027, 2, 29}.IsValid()));
    EXPECT_LT((LocalDate{2026, 12, 31}), (LocalDate{2027, 1, 1}));
}

TEST(PlatformClock, OffsetClockStartsAtItsInstantAndRunsWithRealTime) {
    const auto start = sys_days{2026y / 12 / 31} + hours(23) + minutes(59) + seconds(58);
    eng::OffsetClock clock(start);
    const auto first = clock.Now();
    EXPECT_GE(first, start);
    std::this_thread::sleep_for(milliseconds(20));
    const auto second = clock.Now();
    EXPECT_GE(second - first, milliseconds(20));
    // A loose upper bound that leaves room for a slow or busy machine.
    EXPECT_LT(second - start, seconds(30));
}

}  // namespace
