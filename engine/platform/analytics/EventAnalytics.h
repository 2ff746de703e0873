#pragma once
// Local stand-in for an event analytics SDK: a dependency check that completes on a worker
// thread, then events of one string parameter each, appended to a JSON-lines file.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/analytics/AnalyticsLog.h"

namespace eng {

class EventAnalytics {
public:
    enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };
    using CheckCallback = std::function<void(DependencyStatus)>;

    struct Settings {
        DependencyStatus checkResult = DependencyStatus::Available;
        double checkSeconds = 0.0;  // how long the check takes
        bool holdCheck = false;     // tests: the check completes only at ReleaseCheck()
    };

    EventAnalytics(std::filesystem::path file, Settings settings, AnalyticsLog::TimeSource time = {});
    // Joins the check threads; a check still running then ends without calling back.
    ~EventAnalytics();
    EventAnalytics(const EventAnalytics&) = delete;
    EventAnalytics& operator=(const EventAnalytics&) = delete;

    // Calls back once, on a worker thread.
    void CheckDependenciesAsync(CheckCallback callback);
    // Lets held checks complete and waits until every started check has called back.
    void ReleaseCheck();

    void LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue);

    AnalyticsLog& log() { return log_; }
    static const char* StatusName(DependencyStatus status);

private:
    Settings settings_;
    AnalyticsLog log_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    bool stopping_ = false;
    std::vector<std::thread> checks_;
};

}  // namespace eng
