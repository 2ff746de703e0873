#pragma once
// Local stand-in for a game analytics SDK: after Initialize, design events (a name with a
// number) and progression events (a status with up to two progression names) are appended to
// a JSON-lines file. Events sent before Initialize are dropped, with one warning line.
#include <filesystem>
#include <mutex>
#include <string_view>

#include "engine/platform/analytics/AnalyticsLog.h"

namespace eng {

class GameAnalyticsService {
public:
    enum class ProgressionStatus { Start, Complete, Fail };

    explicit GameAnalyticsService(std::filesystem::path file, AnalyticsLog::TimeSource time = {});

    void Initialize();
    bool initialized() const;

    // Record: name = the event name, parameter = "design", value = the number.
    void NewDesignEvent(std::string_view eventName, double value);
    // Record: name = "Progression " + status, parameter = progression01, value = progression02
    // (empty when not given).
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression01, std::string_view progression02 = {});

    AnalyticsLog& log() { return log_; }
    static const char* StatusName(ProgressionStatus status);

private:
    bool Ready();

    AnalyticsLog log_;
    mutable std::mutex mutex_;
    bool initialized_ = false;
    bool warned_ = false;
};

}  // namespace eng
