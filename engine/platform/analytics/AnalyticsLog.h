#pragma once
// Appends analytics records to a JSON-lines file: one object per line with "timestamp" (UTC,
// ISO 8601 with milliseconds), "name", "parameter" and "value". Each line goes out in one
// append, so a crash loses at most the line being written. A file that cannot be opened or
// written drops the records, with one error line in the engine log; it never throws.
// Safe to call from any thread.
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/LocalTime.h"

namespace eng {

class AnalyticsLog {
public:
    using TimeSource = std::function<WallTime()>;  // empty: the system clock

    explicit AnalyticsLog(std::filesystem::path file, TimeSource time = {});
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    // False when the record was dropped.
    bool Write(std::string_view name, std::string_view parameter, const nlohmann::json& value);

    const std::filesystem::path& path() const { return file_; }
    int written() const;
    int dropped() const;

    // "2026-05-01T12:34:56.789Z"
    static std::string FormatUtc(WallTime t);

private:
    bool OpenLocked();
    void FailLocked(const std::string& why);

    const std::filesystem::path file_;
    TimeSource time_;
    mutable std::mutex mutex_;
    int fd_ = -1;
    bool failed_ = false;
    int written_ = 0;
    int dropped_ = 0;
};

}  // namespace eng
