#pragma once
// Test pieces shared by the game suites: the engine log captured while a test runs, and a
// subsystem that finishes web requests once per frame.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/WebRequests.h"

// Every engine log line written while it lives.
struct CapturedLog {
    std::mutex mutex;
    std::vector<std::pair<eng::Log::Level, std::string>> lines;
    CapturedLog() {
        eng::Log::SetStderrEnabled(false);
        eng::Log::SetCapture([this](eng::Log::Level level, const std::string& text) {
            std::lock_guard lock(mutex);
            lines.emplace_back(level, text);
        });
    }
    ~CapturedLog() {
        eng::Log::SetCapture({});
        eng::Log::SetStderrEnabled(true);
    }
    std::vector<std::string> Of(eng::Log::Level level) {
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (auto& [l, t] : lines)
            if (l == level) out.push_back(t);
        return out;
    }
    bool Has(const std::string& text) {
        std::lock_guard lock(mutex);
        for (auto& [l, t] : lines)
            if (t.find(text) != std::string::npos) return true;
        return false;
    }
};

// Finishes web requests once per frame, as the game's start-up does.
class WebPump : public eng::Subsystem {
public:
    explicit WebPump(eng::WebRequests& web) : web_(web) {}
    void BeginFrame(eng::Engine&) override { web_.Poll(); }

private:
    eng::WebRequests& web_;
};
