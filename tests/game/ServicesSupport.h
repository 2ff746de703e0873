#pragma once
// Shared pieces of the services tests: the support library's helpers they use, the fixture they
// start from, and frames run until a condition holds.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/WebRequests.h"
#include "game/core/SingletonComponent.h"
#include "support/CapturedLog.h"
#include "support/Files.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "support/WebPump.h"

namespace services_test {

using test_support::CapturedLog;
using test_support::LocalHttpServer;
using test_support::ReadRecords;
using test_support::TempDir;
using test_support::WebPump;

namespace fs = std::filesystem;

// A fresh engine with no game singleton left from an earlier test, a temporary folder and the log
// captured. A services fixture derives and provides the services it tests in its own SetUp.
struct ServicesFixture : ::testing::Test {
    TempDir dir;
    CapturedLog log;
    eng::Engine engine;

    void SetUp() override { SingletonRegistry::ResetAll(); }
};

// Runs frames until cond holds, at most `limit` of wall time; sleeps a little between frames
// so worker threads get their turn. False when the limit passed first.
inline bool RunFramesUntil(eng::Engine& engine, const std::function<bool()>& cond,
                           std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace services_test
