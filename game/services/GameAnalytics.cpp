/*
 * Passes the game's analytics calls on to the engine's service. Each method looks the service up
 * anew through Service and tests the result, so a call made while there is no engine or no such
 * service is dropped, not queued for later.
 */
#include "game/services/GameAnalytics.h"

#include "engine/core/Engine.h"
#include "engine/platform/analytics/GameAnalyticsService.h"

namespace {

// The engine is tested first, so that GetService is not called when none is running.
eng::GameAnalyticsService* Service() {
    return eng::Engine::Current() ? eng::GetService<eng::GameAnalyticsService>() : nullptr;
}

eng::GameAnalyticsService::ProgressionStatus ToEngine(GAProgressionStatus s) {
    switch (s) {
        case GAProgressionStatus::Start: return eng::GameAnalyticsService::ProgressionStatus::Start;
        case GAProgressionStatus::Complete: return eng::GameAnalyticsService::ProgressionStatus::Complete;
        // Fail shares the return after the switch, which also covers a value outside the enum.
        // With no default label, the compiler can still warn about an enumerator added later.
        case GAProgressionStatus::Fail: break;
    }
    return eng::GameAnalyticsService::ProgressionStatus::Fail;
}

}  // namespace

void GameAnalytics::Initialize() {
    if (auto* s = Service()) s->Initialize();
}

void GameAnalytics::NewDesignEvent(std::string_view eventName, double eventValue) {
    if (auto* s = Service()) s->NewDesignEvent(eventName, eventValue);
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, std::string_view progression01) {
    if (auto* s = Service()) s->NewProgressionEvent(ToEngine(status), progression01);
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                        std::string_view progression02) {
    if (auto* s = Service()) s->NewProgressionEvent(ToEngine(status), progression01, progression02);
}
