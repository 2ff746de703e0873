// Bad game data is refused at start, naming the file, the row and the key, instead of failing
// thousands of frames later; a stage with more rivals than fit around the spawner is capped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameProcessSupport.h"
#include "game/core/GameBootstrap.h"
#include "game/core/GameManager.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace {

using test_support::CapturedLog;

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the shipped data that a case may spoil.
struct DataCopy {
    // Must stay declared above root: members are initialised in declaration order, root binds to
    // this object's path, and the constructor then copies the data into it.
    test_support::TempDir temp{"data"};
    const fs::path& root = temp.path;
    DataCopy() { fs::copy(GYRO_DEFAULT_DATA_DIR, root, fs::copy_options::recursive); }
    fs::path db() const { return root / "DB"; }
    json Stages() const {
        std::ifstream in(db() / "stages.json");
        return json::parse(in);
    }
    // The stream is a temporary, closed at the end of the statement, so the file is completely
    // written before anything reads it again.
    void SetStages(const json& j) const { std::ofstream(db() / "stages.json") << j.dump(); }
    // The row counts from zero, whereas the reported problems count from one: EditStage(2, ...)
    // shows up as "row 3". The method is const because it changes the file on disk and not the
    // object.
    void EditStage(size_t row, const char* key, const json& value) const {
        json j = Stages();
        j["c"][row][key] = value;
        SetStages(j);
    }
};

// Constructing the game is enough to get the list; no frame is run. The list is returned by value
// because the game is destroyed on return.
std::vector<std::string> ProblemsOf(const DataCopy& data) {
    GameBootstrap::Options o;
    o.dataDir = data.root.string();
    o.lang = "en";
    o.gameContent = true;
    GameBootstrap game(o);
    return game.dataProblems();
}

// A match anywhere in any line is enough, so a case can quote just the part it cares about, and
// further problems caused by the same fault do not matter.
bool Mentions(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

TEST(TableCheck, TheShippedDataHasNoProblem) {
    DataCopy data;
    CapturedLog log;
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the problems themselves.
    EXPECT_EQ(ProblemsOf(data), std::vector<std::string>{});
}

TEST(TableCheck, BadTablesAreRefusedWithFileRowAndKey) {
    struct Case {
        const char* name;
        std::function<void(const DataCopy&)> spoil;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"no rivals", [](const DataCopy& d) { d.EditStage(2, "e", 0); }, "stages.json row 3 (s 3): \"e\" is 0"},
        {"absurd rivals", [](const DataCopy& d) { d.EditStage(0, "e", 1000000000); },
         "stages.json row 1 (s 1): \"e\" is 1000000000"},
        {"no such arena", [](const DataCopy& d) { d.EditStage(4, "ar", 999); },
         "stages.json row 5 (s 5): \"ar\" is 999, there is no arena AR999"},
        {"no experience needed", [](const DataCopy& d) { d.EditStage(6, "xn", -3); }, "row 7 (s 7): \"xn\" is -3"},
        {"no stage rows", [](const DataCopy& d) { d.SetStages(json{{"c", json::array()}}); },
         "stages.json: no stage rows"},
        {"no stage table",
         [](const DataCopy& d) {
             // Copies the list without its B_Stages line. The table file itself stays in place, so
             // the complaint has to come from the missing entry.
             std::ifstream in(d.db() / "dbs.txt");
             std::stringstream kept;
             for (std::string line; std::getline(in, line);)
                 if (line.find("B_Stages") == std::string::npos) kept << line << '\n';
             // Closed before the same path is opened for writing, which empties the file.
             in.close();
             std::ofstream(d.db() / "dbs.txt") << kept.str();
         },
         "dbs.txt: no file for B_Stages"},
        {"no dbs.txt", [](const DataCopy& d) { fs::remove(d.db() / "dbs.txt"); }, "dbs.txt: missing"},
        {"an entry leaving the data folder",
         [](const DataCopy& d) {
             // The file really exists at the place the entry points to, so the refusal is due to
             // the path leaving "DB" and not to a failed read.
             fs::copy_file(d.db() / "ranks.json", d.root / "ranks.json");
             // Appended, so the regular entries, the proper B_Ranks one among them, stay valid.
             std::ofstream(d.db() / "dbs.txt", std::ios::app) << "../ranks.json|B_Ranks\n";
         },
         "dbs.txt: the entry \"../ranks.json\" of B_Ranks leaves the data folder; refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one fault from showing up in the next.
        DataCopy data;
        c.spoil(data);
        CapturedLog log;
        const auto problems = ProblemsOf(data);
        EXPECT_TRUE(Mentions(problems, c.says)) << (problems.empty() ? "no problem found" : problems.front());
    }
}

TEST(TableCheck, TheExecutableRefusesBadDataAtStart) {
    DataCopy data;
    data.EditStage(0, "e", 1000000000);
    // Headless before the first match; in the window once its loading has read the tables.
    std::vector<std::vector<std::string>> runs{{"--headless", "--matches", "1"}};
    // The windowed run needs a display and is left out without one. Its profile goes into the
    // temporary folder, so no real profile is touched.
    if (std::getenv("DISPLAY")) runs.push_back({"--frames", "300", "--profile-dir", (data.root / "profile").string()});
    for (auto args : runs) {
        SCOPED_TRACE(args.front());
        // args is a copy of the list's entry, so the shared runs stay unchanged. Exit code 1 below
        // tells an orderly refusal from a crash.
        args.insert(args.end(), {"--data", data.root.string()});
        const auto run = test_support::RunGame(args);
        EXPECT_TRUE(run.exitedWith(1)) << run.err;
        EXPECT_NE(run.err.find("the game data cannot be played"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("\"e\" is 1000000000"), std::string::npos) << run.err;
    }
}

TEST(TableCheck, RivalsAreCappedAtWhatFitsAroundTheSpawner) {
    // The spawner's circle of radius 10 holds 31 gyros of size 1, fewer of larger ones.
    EXPECT_EQ(GameManager::SpawnCapacity(10.0f, 1), 31);
    // The expected numbers agree with gyros of radius "size" standing side by side on the circle,
    // neighbouring centres two sizes apart in a straight line: pi / asin(1/10) is 31.4, pi /
    // asin(3/10) is 10.3 and pi / asin(10/10) is exactly 2. Dividing the circumference by the
    // width would give 3 for the last.
    EXPECT_EQ(GameManager::SpawnCapacity(10.0f, 3), 10);
    EXPECT_EQ(GameManager::SpawnCapacity(10.0f, 10), 2);

    DataCopy data;
    // 90 has to be low enough to pass the start-up check, yet above the 31 that fit, so that the
    // cap and not the refusal is tested.
    data.EditStage(0, "e", 90);
    GameBootstrap::Options o;
    o.dataDir = data.root.string();
    o.lang = "en";
    o.gameContent = true;
    CapturedLog log;
    GameBootstrap game(o);
    ASSERT_TRUE(game.RunUntilStarted());
    game.gameManager()->SetDifficult();
    EXPECT_EQ(game.gameManager()->totalParticipant, 31);
}

}  // namespace
