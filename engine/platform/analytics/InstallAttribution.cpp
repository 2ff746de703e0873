/*
 * Remembers the key and application id, then writes a single record on the first successful Start;
 * later calls return true without writing again.
 */
#include "engine/platform/analytics/InstallAttribution.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace eng {

InstallAttribution::InstallAttribution(std::filesystem::path file, AnalyticsLog::TimeSource time)
    : log_(std::move(file), std::move(time)) {}

void InstallAttribution::Initialize(const std::string& key, const std::string& appId) {
    key_ = key;
    appId_ = appId;
}

bool InstallAttribution::Start() {
    if (started_) return true;
    if (key_.empty()) {
        Log::Warning("install attribution: no key set; not started");
        return false;
    }
    std::error_code ec;
    // Must be read before Write, which creates the file. A missing file sets ec and counts as a
    // first start, as does an empty one.
    const bool firstStart = std::filesystem::file_size(log_.path(), ec) == 0 || ec;
    const char* kind = firstStart ? "install" : "session";
    log_.Write(kind, "appId", appId_);
    started_ = true;
    if (debug_) Log::InfoF("install attribution: started, recorded a {}", kind);
    return true;
}

}  // namespace eng
