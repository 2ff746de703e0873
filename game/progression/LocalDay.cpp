/*
 * Derives the dates and times of the daily rewards from a single source, Now, so a clock set on
 * the engine moves the claim date, the login ticks and the countdown together.
 */
#include "game/progression/LocalDay.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"

eng::WallTime LocalDay::Now() {
    eng::Engine* engine = eng::Engine::Current();
    const eng::Clock* clock = engine ? engine->Service<eng::Clock>() : nullptr;
    return clock ? clock->Now() : std::chrono::system_clock::now();
}

eng::LocalDate LocalDay::Today() { return eng::ToLocal(Now()).date; }

// Counts whole days and scales them: 2 January of the year 1 is one day after the start, so
// 864,000,000,000 ticks.
int64_t LocalDay::Ticks(const eng::LocalDate& date) {
    using namespace std::chrono;
    const sys_days day{year_month_day{year{date.year}, month{static_cast<unsigned>(date.month)},
                                      std::chrono::day{static_cast<unsigned>(date.day)}}};
    const sys_days first{year_month_day{year{1}, January, std::chrono::day{1}}};
    return static_cast<int64_t>((day - first).count()) * kTicksPerDay;
}

double LocalDay::SecondsUntilMidnight() {
    // Read once, so that both ends of the difference come from the same instant even at midnight.
    const eng::WallTime now = Now();
    const eng::WallTime next = eng::LocalMidnight(eng::ToLocal(now).date.AddDays(1));
    return std::chrono::duration<double>(next - now).count();
}

std::string LocalDay::ClaimDate() {
    const eng::LocalDate today = Today();
    return std::to_string(today.day) + std::to_string(today.month) + std::to_string(today.year);
}
