#pragma once
// Local stand-in for an install attribution SDK: once initialised with a key and started, it
// records the first start on this device as an "install" and every later start as a "session"
// in a JSON-lines file. The key is kept in memory only; it is never logged or written.
#include <filesystem>
#include <string>

#include "engine/platform/analytics/AnalyticsLog.h"

namespace eng {

class InstallAttribution {
public:
    explicit InstallAttribution(std::filesystem::path file, AnalyticsLog::TimeSource time = {});

    void SetDebug(bool debug) { debug_ = debug; }
    void Initialize(const std::string& key, const std::string& appId);
    // False (with a warning) when not initialised with a key.
    bool Start();

    bool started() const { return started_; }
    bool debug() const { return debug_; }
    AnalyticsLog& log() { return log_; }

private:
    AnalyticsLog log_;
    std::string key_;
    std::string appId_;
    bool debug_ = false;
    bool started_ = false;
};

}  // namespace eng
