/*
 * Each record is turned into a complete line before the mutex is taken; then the file is opened on
 * first use and the line written under that lock, so lines from several threads do not mix. The
 * descriptor stays open until a failure or destruction. The first failure is final: later records
 * are only counted as dropped, without touching the file again.
 */
#include "engine/platform/analytics/AnalyticsLog.h"

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include "engine/platform/FolderFiles.h"
#include "engine/platform/Log.h"

namespace eng {

AnalyticsLog::AnalyticsLog(std::filesystem::path file, TimeSource time)
    : file_(std::move(file)), time_(std::move(time)) {
    if (!time_) time_ = [] { return std::chrono::system_clock::now(); };
}

AnalyticsLog::~AnalyticsLog() {
    if (fd_ >= 0) ::close(fd_);
}

std::string AnalyticsLog::FormatUtc(WallTime t) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    int millis = static_cast<int>(ms % 1000);
    // Division truncates towards zero, so a time before 1970 leaves a negative remainder and a
    // second is borrowed: -1 ms gives 0 s and -1 ms, then -1 s and 999 ms, printed as
    // 1969-12-31T23:59:59.999Z.
    if (millis < 0) {
        millis += 1000;
        --secs;
    }
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", millis);
    return text;
}

bool AnalyticsLog::OpenLocked() {
    if (fd_ >= 0) return true;
    std::string error;
    fd_ = folder_files::OpenForAppend(file_, 0644, error);  // never through a symbolic link
    if (fd_ < 0) {
        FailLocked(error);
        return false;
    }
    return true;
}

// Requires the mutex. Setting failed_ is what keeps the error line to one, since Write then stops
// before reaching here again.
void AnalyticsLog::FailLocked(const std::string& why) {
    failed_ = true;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    Log::ErrorF("analytics file {} cannot be written ({}); its events are dropped", file_.string(), why);
}

bool AnalyticsLog::Write(std::string_view name, std::string_view parameter, const nlohmann::json& value) {
    nlohmann::json record = {{"timestamp", FormatUtc(time_())},
                             {"name", std::string(name)},
                             {"parameter", std::string(parameter)},
                             {"value", value}};
    // Invalid UTF-8 becomes U+FFFD rather than an exception.
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::lock_guard lock(mutex_);
    if (failed_ || !OpenLocked()) {
        ++dropped_;
        return false;
    }
    size_t done = 0;
    // write may accept only part of the line: the loop goes on from done, and retries when a
    // signal interrupts it before any byte was taken.
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            FailLocked(n < 0 ? std::generic_category().message(errno) : "short write");
            ++dropped_;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    ++written_;
    return true;
}

int AnalyticsLog::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

int AnalyticsLog::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

}  // namespace eng
