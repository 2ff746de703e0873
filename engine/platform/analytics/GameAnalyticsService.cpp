/*
 * Both kinds of event pass one gate, Ready, and are then appended to the log as a name, a
 * parameter and a value. The mutex guards just the two flags; it is released before the write,
 * which relies on the log's own lock.
 */
#include "engine/platform/analytics/GameAnalyticsService.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace eng {

GameAnalyticsService::GameAnalyticsService(std::filesystem::path file, AnalyticsLog::TimeSource time)
    : log_(std::move(file), std::move(time)) {}

void GameAnalyticsService::Initialize() {
    std::lock_guard lock(mutex_);
    initialized_ = true;
}

bool GameAnalyticsService::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

// Tests and warns under one lock, so concurrent early events still produce a single warning.
bool GameAnalyticsService::Ready() {
    std::lock_guard lock(mutex_);
    if (initialized_) return true;
    if (!warned_) Log::Warning("game analytics: events before initialisation are dropped");
    warned_ = true;
    return false;
}

void GameAnalyticsService::NewDesignEvent(std::string_view eventName, double value) {
    if (Ready()) log_.Write(eventName, "design", value);
}

void GameAnalyticsService::NewProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                               std::string_view progression02) {
    // For example, Complete with "World1" and "Level3" is written with name "Progression
    // Complete", parameter "World1" and value "Level3".
    if (Ready())
        log_.Write(std::string("Progression ") + StatusName(status), progression01, std::string(progression02));
}

const char* GameAnalyticsService::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: break;
    }
    return "Fail";
}

}  // namespace eng
