/*
 * Each dependency check gets its own thread, which sleeps out the configured delay, then waits for
 * a release if checks are held, and reports the configured result. One condition variable serves
 * release and shutdown, with its flags guarded by the mutex. Events go straight to the log and do
 * not depend on a check having run.
 */
#include "engine/platform/analytics/EventAnalytics.h"

#include <chrono>

#include <nlohmann/json.hpp>

namespace eng {

EventAnalytics::EventAnalytics(std::filesystem::path file, Settings settings, AnalyticsLog::TimeSource time)
    : settings_(settings), log_(std::move(file), std::move(time)) {}

EventAnalytics::~EventAnalytics() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : checks_) t.join();
}

void EventAnalytics::CheckDependenciesAsync(CheckCallback callback) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    checks_.emplace_back([this, callback = std::move(callback)] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(settings_.checkSeconds);
        {
            std::unique_lock lock(mutex_);
            // The predicate looks at stopping_ alone, so a release does not shorten the delay, but
            // destruction does.
            wake_.wait_until(lock, until, [this] { return stopping_; });
            wake_.wait(lock, [this] { return stopping_ || released_ || !settings_.holdCheck; });
            if (stopping_) return;
        }
        // Runs with the mutex released, so the callback may start another check.
        if (callback) callback(settings_.checkResult);
    });
}

void EventAnalytics::ReleaseCheck() {
    std::vector<std::thread> running;
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        // Threads are taken out and joined without the mutex, which they need to finish waiting.
        // Calling this from a check's callback would make that thread join itself.
        running.swap(checks_);
    }
    wake_.notify_all();
    for (auto& t : running) t.join();
}

void EventAnalytics::LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue) {
    log_.Write(name, parameterName, std::string(parameterValue));
}

const char* EventAnalytics::StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: break;
    }
    return "UnavailableOther";
}

}  // namespace eng
