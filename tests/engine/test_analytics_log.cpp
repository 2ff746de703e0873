/*
 * Checks the event writers by reading their files back as JSON records, one per line, and by
 * counting the log lines they cause. The AnalyticsLog tests cover the format, failing files and
 * concurrent writers; the others cover the services' order of calls, such as initialising before
 * sending or releasing a held check. Each test works in its own TempDir, and CapturedLog must
 * exist before the calls whose messages it counts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <stdlib.h>

#include "engine/platform/Log.h"
#include "engine/platform/analytics/AnalyticsLog.h"
#include "engine/platform/analytics/EventAnalytics.h"
#include "engine/platform/analytics/GameAnalyticsService.h"
#include "engine/platform/analytics/InstallAttribution.h"
#include "support/CapturedLog.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::CapturedLog;
using test_support::ReadRecords;
using test_support::TempDir;

const eng::WallTime kInstant = eng::WallTime(std::chrono::milliseconds(1767225600123));  // 2026-01-01T00:00:00.123Z

TEST(AnalyticsLog, WritesOneJsonObjectPerLine) {
    TempDir dir;
    // The folder "sub" has not been created by the test, so the log has to make it. The fixed
    // clock makes the timestamp comparable as text.
    eng::AnalyticsLog log(dir.path / "sub" / "events.jsonl", [] { return kInstant; });
    EXPECT_TRUE(log.Write("Start Battle", "Level PLayer", "3"));
    EXPECT_TRUE(log.Write("Buy Gyro", "design", 1500.5));
    // Covers what could break a line-based file: quotes and a newline need escaping, and the byte
    // 0xff is never valid in UTF-8, which a strict JSON writer rejects. Write must still return
    // true; the replacement text for that byte is left unchecked.
    EXPECT_TRUE(log.Write("quote \" and \n newline", "p", "bad utf8 \xff"));
    const auto records = ReadRecords(log.path());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], (json{{"timestamp", "2026-01-01T00:00:00.123Z"},
                                {"name", "Start Battle"},
                                {"parameter", "Level PLayer"},
                                {"value", "3"}}));
    // A number stays a JSON number, while the "3" above stays a string.
    EXPECT_EQ(records[1]["value"], 1500.5);
    EXPECT_EQ(records[2]["name"], "quote \" and \n newline");
    EXPECT_EQ(log.written(), 3);
}

TEST(AnalyticsLog, UnwritableFileDropsEventsWithOneErrorLine) {
    TempDir dir;
    fs::create_directory(dir.path / "taken");  // a folder where the file should be
    CapturedLog capture;
    eng::AnalyticsLog log(dir.path / "taken");
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(log.Write("e", "p", i));
    // Each of the five writes is counted as dropped, but the error is logged once, so a bad path
    // cannot flood the log.
    EXPECT_EQ(log.dropped(), 5);
    EXPECT_EQ(capture.Count(eng::Log::Level::Error), 1);

    CapturedLog fullCapture;
    // On Linux this device opens normally and fails writes with "no space left", so the failure
    // comes from writing and not from opening as above.
    eng::AnalyticsLog full("/dev/full");
    EXPECT_FALSE(full.Write("e", "p", "v"));
    EXPECT_FALSE(full.Write("e", "p", "v"));
    EXPECT_EQ(fullCapture.Count(eng::Log::Level::Error), 1);
}

TEST(AnalyticsLog, LinesFromManyThreadsStayWhole) {
    TempDir dir;
    eng::AnalyticsLog log(dir.path / "events.jsonl");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 200; ++i) log.Write("thread " + std::to_string(t), "i", i);
        });
    for (auto& t : threads) t.join();
    // 4 threads with 200 lines each give 800 records; the order between threads is not checked.
    EXPECT_EQ(ReadRecords(log.path()).size(), 800u);  // parse fails on a torn line
}

TEST(EventAnalytics, DependencyCheckCompletesOnAWorkerThreadWhenReleased) {
    TempDir dir;
    eng::EventAnalytics::Settings s;
    s.holdCheck = true;
    s.checkResult = eng::EventAnalytics::DependencyStatus::UnavailableMissing;
    eng::EventAnalytics analytics(dir.path / "events.jsonl", s);
    std::atomic<int> calls{0};
    std::thread::id thread;
    // Starts with a value other than the expected one, so the last check fails if the callback
    // never sets it.
    std::atomic<eng::EventAnalytics::DependencyStatus> status{eng::EventAnalytics::DependencyStatus::Available};
    analytics.CheckDependenciesAsync([&](eng::EventAnalytics::DependencyStatus st) {
        thread = std::this_thread::get_id();
        status = st;
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    analytics.ReleaseCheck();
    // Checked without waiting, so ReleaseCheck must return only after the worker has run the
    // callback.
    EXPECT_EQ(calls, 1);
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(status, eng::EventAnalytics::DependencyStatus::UnavailableMissing);
}

TEST(EventAnalytics, HeldCheckNeverCallsBackAfterShutdown) {
    TempDir dir;
    eng::EventAnalytics::Settings s;
    s.holdCheck = true;
    // Declared outside the scope, so it outlives the analytics object that is destroyed with its
    // check still held.
    std::atomic<int> calls{0};
    {
        eng::EventAnalytics analytics(dir.path / "events.jsonl", s);
        analytics.CheckDependenciesAsync([&](auto) { ++calls; });
    }
    EXPECT_EQ(calls, 0);
}

TEST(GameAnalyticsService, DesignAndProgressionRecordsAfterInitialise) {
    TempDir dir;
    CapturedLog capture;
    eng::GameAnalyticsService ga(dir.path / "game_analytics.jsonl");
    // Both calls come before Initialize and are lost, not queued: the file ends with three
    // records, and the two losses share a single warning.
    ga.NewDesignEvent("dropped", 1);
    ga.NewDesignEvent("dropped too", 1);
    ga.Initialize();
    ga.NewDesignEvent("Interstitial Show", 1);
    ga.NewProgressionEvent(eng::GameAnalyticsService::ProgressionStatus::Start, "4");
    // The status becomes part of the name, the first text the parameter and the second the value,
    // giving "Progression Fail", "Rank Player", "3".
    ga.NewProgressionEvent(eng::GameAnalyticsService::ProgressionStatus::Fail, "Rank Player", "3");
    const auto r = ReadRecords(ga.log().path());
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0]["name"], "Interstitial Show");
    EXPECT_EQ(r[0]["value"], 1.0);
    EXPECT_EQ(r[1]["name"], "Progression Start");
    EXPECT_EQ(r[1]["parameter"], "4");
    EXPECT_EQ(r[2]["name"], "Progression Fail");
    EXPECT_EQ(r[2]["parameter"], "Rank Player");
    EXPECT_EQ(r[2]["value"], "3");
    EXPECT_EQ(capture.Count("before initialisation"), 1);
}

TEST(InstallAttribution, FirstStartIsAnInstallThenSessionsAndTheKeyIsNeverWritten) {
    TempDir dir;
    CapturedLog capture;
    const std::string key = "secret-attribution-key-123";
    for (int run = 0; run < 2; ++run) {
        // A new object on the same path stands for a restart, so the install mark has to survive
        // on disk: run 0 writes "install" and run 1 "session".
        eng::InstallAttribution attribution(dir.path / "attribution.jsonl");
        // Debug output is on so that the search for the key below also covers the more talkative
        // log.
        attribution.SetDebug(true);
        attribution.Initialize(key, "");
        EXPECT_TRUE(attribution.Start());
    }
    eng::InstallAttribution keyless(dir.path / "other.jsonl");
    keyless.Initialize("", "");
    EXPECT_FALSE(keyless.Start());

    const auto r = ReadRecords(dir.path / "attribution.jsonl");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["name"], "install");
    EXPECT_EQ(r[1]["name"], "session");
    std::ifstream in(dir.path / "attribution.jsonl");
    // Searches the raw text instead of the parsed fields, so the key would be found wherever it
    // was written.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.find(key), std::string::npos);
    for (const auto& [level, line] : capture.Lines()) EXPECT_EQ(line.find(key), std::string::npos) << line;
}

}  // namespace
