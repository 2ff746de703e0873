// The game database: index file, loader, lookups and the composed gyro models.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/FoundationSupport.h"

namespace {

// The two stage texts differ in row count and in "e", so a test can tell which file filled the
// table: one row with 3 here, two rows starting with 7 in kStagesB.
const char* kStagesA = R"({"c": [{"s": 1, "e": 3, "m": 1.5, "xn": 100}]})";
const char* kStagesB = R"({"c": [{"s": 1, "e": 7}, {"s": 2, "e": 8}]})";
const char* kHeaders = R"({"c": [{"id": "GH001", "n": "Briar", "d": "A thorny top", "b": "BP001"}]})";
const char* kRanks = R"({"c": [{"id": 1, "n": "Kilo", "c": "#7AC943"}, {"id": 3, "n": "Giga", "c": "#F7931E"}]})";
// The first two rows find their family in kHeaders and their rank in kRanks. GD004 names GH404 and
// rank 9, which neither text holds, so it shows what composing does with a row that has no
// partners.
const char* kDetails = R"({"c": [{"id": "GD001", "h": "GH001", "rk": 1, "p": 800},
                                 {"id": "GD003", "h": "GH001", "rk": 3, "p": 800},
                                 {"id": "GD004", "h": "GH404", "rk": 9, "p": 5}]})";
const char* kEvos = R"({"c": [{"gh": "GH001", "kid": "GD001", "gid": "GD003"}]})";

}  // namespace

TEST(DatabaseIndex, LinesThatCountAndLinesThatDoNot) {
    struct Case {
        const char* text;
        DatabaseManager::Index expected;
    };
    const Case cases[] = {
        {"stages.json|B_Stages\nranks.json|B_Ranks", {{"B_Stages", "stages.json"}, {"B_Ranks", "ranks.json"}}},
        // blanks around both fields and a carriage return are trimmed
        {"  s.json \t|  B_Stages \r\n", {{"B_Stages", "s.json"}}},
        // three fields, no bar, blank lines and comments are ignored
        {"a|b|c\nno bar here\n\n# comment\nx.json|B_Ranks\n", {{"B_Ranks", "x.json"}}},
        // a type named again takes the new file at the position of its first line
        {"a.json|B_Stages\nr.json|B_Ranks\nb.json|B_Stages", {{"B_Stages", "b.json"}, {"B_Ranks", "r.json"}}},
        // an empty first field records an empty file name
        {"|B_Stages", {{"B_Stages", ""}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(DatabaseManager::ParseIndex(c.text), c.expected) << c.text;
}

// Leaving out GD002, GD005 and so on to GD050 takes 17 of the 51 numbers away, which gives the 34
// ids expected below.
TEST(DatabaseIndex, GyroIdPoolSkipsTheRankTwoNumbers) {
    auto pool = DatabaseManager::BuildGyroIdPool(DatabaseManager::lastGyroId);
    // Fatal on a wrong size, because front(), back() and the fixed indexes below need a filled
    // pool.
    ASSERT_EQ(pool.size(), 34u);
    EXPECT_EQ(pool.front(), "GD001");
    EXPECT_EQ(pool[1], "GD003");
    EXPECT_EQ(pool[2], "GD004");
    EXPECT_EQ(pool.back(), "GD051");
    // The sort compares text; it agrees with the numeric order because the numbers are padded to
    // three digits.
    EXPECT_TRUE(std::is_sorted(pool.begin(), pool.end()));
    for (const char* absent : {"GD002", "GD005", "GD050"})
        EXPECT_EQ(std::count(pool.begin(), pool.end(), absent), 0) << absent;
}

// The cases differ in which side brings the slash: the folder alone, the base alone, and both,
// where two must become one. The last folder also lacks its closing slash, which has to be added,
// since file names are appended to the result.
TEST(DatabaseIndex, FolderUrlsJoinWithOneSlash) {
    EXPECT_EQ(DatabaseManager::FolderUrl("file:///d/data", "/DB/"), "file:///d/data/DB/");
    EXPECT_EQ(DatabaseManager::FolderUrl("file:///d/data/", "_vn/"), "file:///d/data/_vn/");
    EXPECT_EQ(DatabaseManager::FolderUrl("file:///d/data/", "/DB_id"), "file:///d/data/DB_id/");
}

TEST_F(LoaderFixture, ReadsTablesInIndexOrderAndComposesGyros) {
    File("dbs.txt", "h.json|B_GyroHeaders\nr.json|B_Ranks\nd.json|B_GyroDetails\ns.json|B_Stages\n");
    File("h.json", kHeaders);
    File("r.json", kRanks);
    File("d.json", kDetails);
    File("s.json", kStagesA);
    std::vector<int> progress;
    // Subscribed before RunInit, because the percentages are published while the files are being
    // read.
    db->InitProgress.Subscribe([&](int p) { progress.push_back(p); });

    ASSERT_TRUE(RunInit());
    // The index itself is the first request; the tables follow in the order of its lines.
    EXPECT_EQ(Requested(), (std::vector<std::string>{"dbs.txt", "h.json", "r.json", "d.json", "s.json"}));
    // Each file read adds its share of the index: with four entries, one file is 25 percent.
    EXPECT_EQ(progress, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(db->DBPath, "mem://data/DB/");
    EXPECT_TRUE(db->initError.empty());
    ASSERT_EQ(db->stages.Collections().size(), 1u);
    // The row's "m" of 1.5 arrives here, which shows that the stage table took its rows from
    // s.json.
    EXPECT_FLOAT_EQ(db->stages.Collections()[0].MultiplierEnemy(), 1.5f);
    ASSERT_TRUE(db->pGyros);
    ASSERT_EQ(db->pGyros->size(), 3u);
    const P_Gyro& first = (*db->pGyros)[0];
    EXPECT_EQ(first.name(), "Briar");
    EXPECT_EQ(first.headerId(), "GH001");
    // The rank is found by number: "rk" 1 of the detail row matches "id" 1 in kRanks, whose name
    // is Kilo.
    ASSERT_TRUE(first.rank);
    EXPECT_EQ(first.rank->Name(), "Kilo");
    // A row whose family and rank have no row: no header, no rank, empty texts.
    const P_Gyro& orphan = (*db->pGyros)[2];
    EXPECT_FALSE(orphan.header);
    EXPECT_FALSE(orphan.rank);
    EXPECT_EQ(orphan.name(), "");
    EXPECT_EQ(orphan.description(), "");
    // The id pool does not depend on the detail table: three rows were loaded, yet the pool has
    // its full size.
    EXPECT_EQ(db->gyroId.size(), 34u);
}

// With three files the steps are 33.3, 66.7 and 100 percent. The fraction is cut off, not rounded,
// so the second value is 66 and not 67.
TEST_F(LoaderFixture, ProgressIsTruncatedSinglePrecision) {
    File("dbs.txt", "a.json|B_Stages\nb.json|B_Ranks\nc.json|B_Targets");
    File("a.json", kStagesA);
    File("b.json", kRanks);
    // An empty row array is a valid table, so this file counts towards the progress like the
    // others.
    File("c.json", R"({"c": []})");
    std::vector<int> progress;
    db->InitProgress.Subscribe([&](int p) { progress.push_back(p); });
    ASSERT_TRUE(RunInit());
    EXPECT_EQ(progress, (std::vector<int>{33, 66, 100}));
}

// Stages are named first and last in the index. The later file name replaces the earlier one but
// keeps its place, so b.json is requested before r.json and a.json is not requested at all.
TEST_F(LoaderFixture, TypeNamedTwiceIsReadOnceFromTheLaterFileAtTheFirstPosition) {
    File("dbs.txt", "a.json|B_Stages\nr.json|B_Ranks\nb.json|B_Stages\n");
    File("a.json", kStagesA);
    File("b.json", kStagesB);
    File("r.json", kRanks);
    ASSERT_TRUE(RunInit());
    EXPECT_EQ(Requested(), (std::vector<std::string>{"dbs.txt", "b.json", "r.json"}));
    // Two rows, the first with 7 enemies, can only come from kStagesB; kStagesA would give one row
    // with 3.
    EXPECT_EQ(db->stages.Collections().size(), 2u);
    EXPECT_EQ(db->stages.Collections()[0].EnemysCount(), 7);
}

// The entry without a file name still counts in the total. One of two entries is read, so progress
// reports 50 once and 100 is not reached.
TEST_F(LoaderFixture, EmptyFileNameIsSkippedAndProgressStaysBelowFull) {
    File("dbs.txt", "s.json|B_Stages\n|B_Ranks\n");
    File("s.json", kStagesA);
    std::vector<int> progress;
    db->InitProgress.Subscribe([&](int p) { progress.push_back(p); });
    ASSERT_TRUE(RunInit());
    EXPECT_EQ(Requested(), (std::vector<std::string>{"dbs.txt", "s.json"}));
    EXPECT_EQ(progress, (std::vector<int>{50}));
}

TEST_F(LoaderFixture, MissingIndexReadsNothingButBuildsThePool) {
    std::vector<int> progress;
    db->InitProgress.Subscribe([&](int p) { progress.push_back(p); });
    // The folder passed here replaces the default one. No file is registered under it, so the
    // request for the index finds nothing.
    ASSERT_TRUE(RunInit("/DB_th/"));
    EXPECT_EQ(db->DBPath, "mem://data/DB_th/");
    EXPECT_TRUE(db->dbs.empty());
    // The single request is the one for the index itself.
    EXPECT_EQ(web->sent().size(), 1u);
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(db->gyroId.size(), 34u);
}

TEST_F(LoaderFixture, MissingOrEmptyTableFilesLeaveNoRowsAndTheLoaderGoesOn) {
    // First fill the tables, then read an index whose files are missing or empty.
    File("dbs.txt", "s.json|B_Stages\nh.json|B_GyroHeaders\nr.json|B_Ranks\nd.json|B_GyroDetails\n");
    File("s.json", kStagesA);
    File("h.json", kHeaders);
    File("r.json", kRanks);
    File("d.json", kDetails);
    ASSERT_TRUE(RunInit());
    ASSERT_EQ(db->pGyros->size(), 3u);

    // The same database object runs again, so its tables still hold the rows of the first run. The
    // checks below show that a missing file empties its table instead of leaving the old rows in
    // place.
    files.erase("mem://data/DB/s.json");
    // A text of blanks only is treated as empty, not as broken JSON, which would stop the loader
    // and set initError.
    File("d.json", "  \n");
    ASSERT_TRUE(RunInit());
    EXPECT_TRUE(db->stages.Collections().empty());
    EXPECT_TRUE(db->gyroDetails.Collections().empty());
    // The list is composed again from the now empty detail table: the pointer stays set and the
    // list has no entries.
    EXPECT_TRUE(db->pGyros && db->pGyros->empty());
    EXPECT_EQ(db->ranks.Collections().size(), 2u);  // read after the missing file
    EXPECT_TRUE(db->initError.empty());
    EXPECT_FALSE(db->GetPGyroByID("GD001"));
}

// The index puts one good table before the broken file and one after it, so each case shows both
// sides of the stop: ranks are loaded and targets are not requested.
TEST_F(LoaderFixture, BrokenTableStopsTheLoaderAtThatFile) {
    struct Case {
        const char* name;
        const char* text;
        const char* errorPart;  // the position named in the error
    };
    // Byte positions count from 1: in the first text the second comma is byte 16. Row numbers
    // count from 0, so c[1] is the second row. The last number is 2 to the power of 32, too large
    // for a 32-bit integer.
    const Case cases[] = {
        {"not JSON", R"({"c": [{"s": 1,, }]})", "byte 16"},
        {"not an object", R"([1, 2])", "byte 1"},
        {"rows not an array", R"({"c": {"s": 1}})", "\"c\""},
        {"row not an object", R"({"c": [{"s": 1}, 7]})", "c[1]"},
        {"text where an integer belongs", R"({"c": [{"s": 1}, {"s": "two"}]})", "c[1].s"},
        {"fraction where an integer belongs", R"({"c": [{"s": 1.5}]})", "c[0].s"},
        {"integer beyond 32 bits", R"({"c": [{"xn": 4294967296}]})", "c[0].xn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One database serves all the cases. Emptying the table here keeps rows that a failed case
        // let in from being blamed on the next one.
        db->targets = B_Targets();
        File("dbs.txt", "r.json|B_Ranks\ns.json|B_Stages\nt.json|B_Targets\n");
        File("r.json", kRanks);
        File("s.json", c.text);
        File("t.json", R"({"c": [{"id": 1}]})");
        // The list of requests grows over the cases, so its length is noted here and the older
        // entries are cut off before comparing.
        const std::size_t before = web->sent().size();
        // Created anew in each pass, so that the count of errors below belongs to one case.
        CapturedLog log;
        // RunInit reports true even though the loader stops early; the failure is seen through
        // initError and the log, not through this result.
        ASSERT_TRUE(RunInit());
        auto requested = Requested();
        requested.erase(requested.begin(), requested.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(requested, (std::vector<std::string>{"dbs.txt", "r.json", "s.json"}));
        EXPECT_EQ(db->ranks.Collections().size(), 2u);   // read before: keeps its new rows
        EXPECT_TRUE(db->targets.Collections().empty());  // after: never read
        EXPECT_NE(db->initError.find("s.json"), std::string::npos) << db->initError;
        EXPECT_NE(db->initError.find(c.errorPart), std::string::npos) << db->initError;
        auto errors = log.Of(eng::Log::Level::Error);
        // One broken file gives exactly one error entry, which names the file.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("s.json"), std::string::npos);
    }
}

TEST_F(LoaderFixture, UnknownTypeIsReadAndDiscardedAndUnnamedTablesKeepTheirRows) {
    File("dbs.txt", "s.json|B_Stages\nr.json|B_Ranks\n");
    File("s.json", kStagesA);
    File("r.json", kRanks);
    ASSERT_TRUE(RunInit());

    // The second index leaves B_Stages out and names a type the loader does not know.
    File("dbs.txt", "x.json|B_Weapons\nr2.json|B_Ranks\n");
    // For a known type this text would stop the loader. For an unknown one it leaves initError
    // empty, and r2.json after it is still read.
    File("x.json", "not even JSON");
    File("r2.json", R"({"c": [{"id": 2}]})");
    ASSERT_TRUE(RunInit());
    EXPECT_TRUE(db->initError.empty());
    EXPECT_EQ(db->stages.Collections().size(), 1u);  // not named: unchanged
    // A table that is named gets its rows replaced, not added to: kRanks had two rows and only the
    // new one remains.
    ASSERT_EQ(db->ranks.Collections().size(), 1u);
    EXPECT_EQ(db->ranks.Collections()[0].ID(), 2);
}

// Beyond the table the last digit of the level picks a row from 21 to 30, with 0 counting as 10.
// So 31 gives 21, 45 gives 25, and 40 and 100 both give 30. Levels below 1 give no row.
TEST(DatabaseLookups, GetStageCyclesTheLastTenRowsBeyondTheTable) {
    std::string thirty = R"({"c": [)";
    for (int s = 1; s <= 30; ++s) thirty += (s > 1 ? "," : "") + std::string(R"({"s": )") + std::to_string(s) + "}";
    thirty += "]}";
    auto stages = MakeTable<B_Stages>(thirty);
    struct Case {
        int level;
        int expectedRow;  // 0: none
    };
    for (Case c : {Case{1, 1}, Case{30, 30}, Case{31, 21}, Case{40, 30}, Case{45, 25}, Case{100, 30}, Case{0, 0},
                   Case{-5, 0}}) {
        const B_Stage* row = stages.GetStage(c.level);
        // Zero can stand for "no row" because the stages made above start at 1.
        EXPECT_EQ(row ? row->Stage() : 0, c.expectedRow) << "level " << c.level;
    }
    // The range from 21 to 30 is fixed and does not shrink with the table: with ten rows, level 11
    // still asks for 21 and finds nothing.
    auto ten = MakeTable<B_Stages>(R"({"c": [{"s":1},{"s":2},{"s":3},{"s":4},{"s":5},{"s":6},{"s":7},{"s":8},{"s":9},{"s":10}]})");
    EXPECT_EQ(ten.GetStage(10)->Stage(), 10);
    EXPECT_EQ(ten.GetStage(11), nullptr);  // key 21 has no row
    EXPECT_EQ(B_Stages().GetStage(1), nullptr);
}

TEST(DatabaseLookups, GetByIdReturnsTheFirstStoredRow) {
    auto headers = MakeTable<B_GyroHeaders>(R"({"c": [{"id": "GH001", "n": "first"}, {"id": "GH001", "n": "second"}]})");
    // Comparing addresses proves two things: of two rows with the same id the first wins, and the
    // lookup returns the stored row itself, not a copy.
    EXPECT_EQ(headers.GetByID("GH001"), &headers.Collections()[0]);
    // Ids are compared exactly, so another letter case is another id.
    EXPECT_EQ(headers.GetByID("gh001"), nullptr);
    auto ranks = MakeTable<B_Ranks>(kRanks);
    EXPECT_EQ(ranks.GetByID(3)->Name(), "Giga");
    EXPECT_EQ(ranks.GetByID(2), nullptr);
}

TEST_F(LoaderFixture, GyroModelsAreDeepCopiesAndSerializeInTheirOwnForm) {
    EXPECT_FALSE(db->GetPGyroByID("GD001"));  // nothing composed yet
    EXPECT_FALSE(db->GetBGyroEvoByKiloID("GD001"));

    File("dbs.txt", "h.json|B_GyroHeaders\nr.json|B_Ranks\nd.json|B_GyroDetails\ne.json|B_GyroEvos\n");
    File("h.json", kHeaders);
    File("r.json", kRanks);
    File("d.json", kDetails);
    File("e.json", kEvos);
    ASSERT_TRUE(RunInit());

    auto a = db->GetPGyroByID("GD001");
    ASSERT_TRUE(a);
    // The first model is changed on purpose, a plain value and an owned part. If it shared
    // anything with the stored list, the second lookup would show the price 1 or lose its name.
    a->price = 1;
    a->header.reset();
    auto b = db->GetPGyroByID("GD001");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->price, 800);
    EXPECT_EQ(b->name(), "Briar");
    // The whole text is compared, so the order of the keys counts. The model writes "price" in
    // full, while the header and rank inside it keep the short keys of their tables.
    EXPECT_EQ(b->ToString(),
              R"({"id":"GD001","header":{"id":"GH001","n":"Briar","d":"A thorny top","b":"BP001"},)"
              R"("rank":{"id":1,"n":"Kilo","c":"#7AC943"},"price":800})");
    // A missing header or rank is written as null; its key is not left out.
    EXPECT_EQ(db->GetPGyroByID("GD004")->ToString(), R"({"id":"GD004","header":null,"rank":null,"price":5})");
    // In the pool, not in the detail table.
    EXPECT_FALSE(db->GetPGyroByID("GD006"));
    EXPECT_FALSE(db->GetPGyroByID("gd001"));

    auto evo = db->GetBGyroEvoByKiloID("GD001");
    ASSERT_TRUE(evo);
    EXPECT_EQ(evo->GigaID(), "GD003");
    // The lookup goes by "kid" only. GD003 stands in the row as "gid", so it finds nothing.
    EXPECT_FALSE(db->GetBGyroEvoByKiloID("GD003"));
}
