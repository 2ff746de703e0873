/*
 * Gathers log lines through a callback installed in Log for the object's lifetime. Writers append
 * under mutex_ and each query takes the same mutex, handing back copies or counts, so a result
 * stays usable while other threads go on logging.
 */
#include "support/CapturedLog.h"

namespace test_support {

using eng::Log;

CapturedLog::CapturedLog(Stderr stderrOutput) : quiet_(stderrOutput == Stderr::Off) {
    if (quiet_) Log::SetStderrEnabled(false);
    Log::SetCapture([this](Log::Level level, const std::string& text) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(level, text);
    });
}

CapturedLog::~CapturedLog() {
    // The callback captured this, so it is withdrawn before mutex_ and lines_ are destroyed.
    Log::SetCapture({});
    if (quiet_) Log::SetStderrEnabled(true);
}

std::vector<CapturedLog::Line> CapturedLog::Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> CapturedLog::Of(Log::Level level) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [l, text] : lines_)
        if (l == level) out.push_back(text);
    return out;
}

int CapturedLog::Count(Log::Level level) {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& line : lines_) n += line.first == level;
    return n;
}

// An empty part counts every line, since find returns 0 for it.
int CapturedLog::Count(const std::string& part) {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& line : lines_) n += line.second.find(part) != std::string::npos;
    return n;
}

int CapturedLog::Count(Log::Level level, const std::string& part) {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& line : lines_) n += line.first == level && line.second.find(part) != std::string::npos;
    return n;
}

}  // namespace test_support
