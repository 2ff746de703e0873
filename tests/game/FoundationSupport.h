#pragma once
// Shared pieces of the foundation tests: a captured engine log, a web-request pump and a
// loader fixture that serves table files from memory.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/RecordingWebRequests.h"
#include "game/core/SingletonComponent.h"
#include "game/data/DatabaseManager.h"
#include "support/CapturedLog.h"
#include "support/WebPump.h"
#include "game/data/TableParse.h"

using test_support::CapturedLog;
using test_support::WebPump;

// A DatabaseManager over files kept in `files` (URL -> text); a URL not in the map fails like a
// missing file.
struct LoaderFixture : ::testing::Test {
    static constexpr const char* kLocation = "mem://data/";
    eng::Engine engine;
    eng::RecordingWebRequests* web = nullptr;
    DatabaseManager* db = nullptr;
    std::map<std::string, std::string> files;

    void SetUp() override {
        SingletonRegistry::ResetAll();
        web = engine.Provide<eng::WebRequests, eng::RecordingWebRequests>(std::make_unique<eng::RecordingWebRequests>());
        engine.Provide<WebPump, WebPump>(std::make_unique<WebPump>(*web));
        web->SetResponder([this](const std::string& url) -> std::optional<eng::RecordingWebRequests::Response> {
            auto it = files.find(url);
            if (it == files.end()) return eng::RecordingWebRequests::Response{"", "file not found", 0};
            return eng::RecordingWebRequests::Response{it->second, "", 0};
        });
        db = engine.scene().CreateObject("DatabaseManager")->AddComponent<DatabaseManager>();
        db->dataLocation = kLocation;
    }

    // A file of the default folder "/DB/".
    void File(const std::string& name, std::string text) { files[std::string(kLocation) + "DB/" + name] = std::move(text); }

    // Runs Init to its end; false when it did not end.
    bool RunInit(const std::string& folder = "") {
        auto h = db->StartSequence(db->Init(folder));
        return engine.RunUntil([&] { return !h.IsRunning(); }, 1000);
    }

    // The file names requested, in order, without the folder.
    std::vector<std::string> Requested() const {
        std::vector<std::string> out;
        const std::string prefix = std::string(kLocation) + "DB/";
        for (const auto& s : web->sent()) out.push_back(s.url.rfind(prefix, 0) == 0 ? s.url.substr(prefix.size()) : s.url);
        return out;
    }
};

// Rows of a table from JSON text, for tests that set a table directly.
template <class Table>
Table MakeTable(const std::string& json) {
    std::vector<typename Table::Row> rows;
    std::string error;
    EXPECT_TRUE(ParseTableRows(json, rows, error)) << error;
    return Table(std::move(rows));
}
