// The shipped game data: every language folder loads completely, every id the game composes from
// it refers to something that exists, and every text key the code asks for is in every language.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <fmt/format.h>
#include <set>

#include "engine/platform/curl/CurlWebRequests.h"
#include "engine/platform/LocalFile.h"
#include "engine/platform/Url.h"
#include "engine/resources/Resources.h"
#include "game/content/GameContent.h"
#include "game/FoundationSupport.h"
#include "game/core/GameManagerTypes.h"
#include "game/data/UserData.h"

namespace {

namespace fs = std::filesystem;

// The keys the game's code composes texts from.
const char* const kCodeKeys[] = {
    "lbl_participant", "lbl_joined", "lbl_season", "lbl_ready", "lbl_set", "lbl_go", "lbl_left", "lbl_kill",
    "lbl_killed", "lbl_killed_by", "lbl_earn", "lbl_claim", "lbl_complete", "lbl_day", "lbl_mysterygyro",
};
// Table type names that a folder's list must contain. They are compared as text with the first
// part of the entries in db.dbs, so a renamed type has to be renamed here too.
const char* const kTypes[] = {"B_Stages", "B_GyroHeaders", "B_GyroDetails", "B_GyroEvos", "B_Ranks", "B_Targets",
                              "B_UIs", "B_Achievements", "B_DailyQuests", "B_DailyLogins", "B_Players"};

// One language folder with the engine that loaded it. The db pointer refers to a component in that
// engine's scene, so it may be used only while the engine lives.
struct Loaded {
    std::string folder;
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
    DatabaseManager* db = nullptr;
};

// A directory counts as a language folder when it holds dbs.txt, so a new language is picked up by
// the tests without a change here.
std::vector<std::string> DataFolders() {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(GYRO_DEFAULT_DATA_DIR))
        if (entry.is_directory() && fs::exists(entry.path() / "dbs.txt")) out.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting makes the load order and the failure
    // output the same on every machine.
    std::sort(out.begin(), out.end());
    return out;
}

// Loads one folder through the game's own DatabaseManager: the services go into the engine first,
// then the component is created, then its Init sequence is driven frame by frame until it ends.
std::unique_ptr<Loaded> Load(const std::string& folder) {
    auto l = std::make_unique<Loaded>();
    l->folder = folder;
    auto* web = l->engine->Provide<eng::WebRequests, eng::CurlWebRequests>(std::make_unique<eng::CurlWebRequests>());
    // WebPump is built on a reference to the request service, so that service has to be provided
    // first.
    l->engine->Provide<WebPump, WebPump>(std::make_unique<WebPump>(*web));
    l->db = l->engine->scene().CreateObject("DatabaseManager")->AddComponent<DatabaseManager>();
    l->db->dataLocation = eng::PathToFileUrl(fs::absolute(GYRO_DEFAULT_DATA_DIR).lexically_normal().string());
    // Init gets the folder between slashes, for example "/DB/", to go with the dataLocation set
    // just before it. The handle tells when the sequence has ended.
    auto h = l->db->StartSequence(l->db->Init("/" + folder + "/"));
    // The loader waits for files read on the request thread: on a loaded machine that takes any
    // number of frames, so the wait is for the loader's end (the bound only stops a hang).
    const auto hang = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    // The sequence advances only when frames are run here. A steady clock is used so that a change
    // of the system time can neither shorten nor stretch the bound.
    while (h.IsRunning() && std::chrono::steady_clock::now() < hang) {
        l->engine->RunFrame();
        // While requests are open, the processor is offered to the request thread instead of
        // spinning through empty frames.
        if (web->PendingCount() > 0) std::this_thread::yield();
    }
    // ASSERT macros need a function returning void, so a load that hit the bound is recorded as a
    // failure and the entry is still returned.
    EXPECT_FALSE(h.IsRunning()) << folder;
    return l;
}

// Reads a table straight from disk, past DatabaseManager, to compare the raw JSON. With exceptions
// turned off, text that does not parse comes back as a discarded value, which callers must check
// for.
nlohmann::json RawTable(const std::string& folder, const std::string& file) {
    auto r = eng::ReadFileSync((fs::path(GYRO_DEFAULT_DATA_DIR) / folder / file).string());
    return nlohmann::json::parse(r.text, nullptr, false);
}

// Pads the number to at least three digits: Id3("AR", 7) gives "AR007", while 1000 keeps its four
// digits.
std::string Id3(const char* prefix, int n) { return fmt::format("{}{:03}", prefix, n); }

// Loading is slow, so the folders are loaded once for the suite and shared by its tests. Tests
// should only read from them, since a change would carry over into the next test.
struct ShippedData : ::testing::Test {
    static inline std::vector<std::unique_ptr<Loaded>> all;
    static void SetUpTestSuite() {
        for (const auto& f : DataFolders()) all.push_back(Load(f));
    }
    static void TearDownTestSuite() {
        while (!all.empty()) all.pop_back();  // engines go in the reverse order of their making
    }
};

}  // namespace

TEST_F(ShippedData, EveryFolderLoadsEveryTableCompletely) {
    ASSERT_GE(all.size(), 1u);
    // The folder "DB" is the reference that the text key and number tests compare the other
    // folders with.
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](auto& l) { return l->folder == "DB"; }));
    for (const auto& l : all) {
        SCOPED_TRACE(l->folder);
        const DatabaseManager& db = *l->db;
        EXPECT_EQ(db.initError, "");
        std::vector<std::string> order;
        for (const auto& [type, file] : db.dbs) {
            EXPECT_FALSE(file.empty()) << type;
            order.push_back(type);
        }
        for (const char* type : kTypes) EXPECT_NE(std::find(order.begin(), order.end(), type), order.end()) << type;
        // Gives the position of a type in the list, or the list's length when it is absent. A
        // missing B_GyroDetails would therefore pass the two order checks below and is caught by
        // the kTypes loop above.
        auto pos = [&](const char* t) { return std::find(order.begin(), order.end(), t) - order.begin(); };
        // Detail rows refer to headers and ranks by id, so both tables must be listed before the
        // details.
        EXPECT_LT(pos("B_GyroHeaders"), pos("B_GyroDetails"));
        EXPECT_LT(pos("B_Ranks"), pos("B_GyroDetails"));

        EXPECT_FALSE(db.stages.Collections().empty());
        EXPECT_FALSE(db.gyroHeaders.Collections().empty());
        EXPECT_FALSE(db.gyroDetails.Collections().empty());
        EXPECT_FALSE(db.gyroEvos.Collections().empty());
        EXPECT_FALSE(db.ranks.Collections().empty());
        EXPECT_FALSE(db.targets.Collections().empty());
        EXPECT_FALSE(db.uis.Collections().empty());
        EXPECT_FALSE(db.achievements.c.empty());
        EXPECT_FALSE(db.dailyQuests.c.empty());
        EXPECT_FALSE(db.dailyLogins.c.empty());
        EXPECT_FALSE(db.players.Collections().empty());
    }
}

TEST_F(ShippedData, StageRowsCoverEveryLevelAndNameWhatExists) {
    for (const auto& l : all) {
        SCOPED_TRACE(l->folder);
        const DatabaseManager& db = *l->db;
        const auto& rows = db.stages.Collections();
        ASSERT_GE(rows.size(), 30u);  // levels beyond the table cycle through rows 21..30
        // Collects the distinct ids for the gap check after the loop. As ids start at 1, the
        // largest equals the count only without gaps: {1, 2, 3} gives 3 and 3, but {1, 2, 4} gives
        // 4 and 3.
        std::set<int> obstacles;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const B_Stage& s = rows[i];
            SCOPED_TRACE(s.Stage());
            // Rows must be in level order: row 0 is stage 1, row 29 is stage 30.
            EXPECT_EQ(s.Stage(), static_cast<int>(i) + 1);
            EXPECT_GE(s.EnemysCount(), 1);
            EXPECT_GT(s.ExperieceNeed(), 0);
            EXPECT_GT(s.ExperieceGained(), 0);
            EXPECT_GT(s.BitGained(), 0);
            EXPECT_GE(s.SizeEnemy(), 1);
            EXPECT_GT(s.MultiplierEnemy(), 0.0f);
            // The arena template "AR" + number has its caption; weather and ambient are values of their sets.
            const std::string arena = Id3("AR", s.ArenaId());
            // A caption equal to its own key counts as missing. Arena 3 is looked up as
            // "ARENA_AR003".
            EXPECT_NE(db.uis.GetContentByName("ARENA_" + arena), "ARENA_" + arena);
            EXPECT_GE(s.WeatherId(), static_cast<int>(GameManagerTypes::WEATHER::CLEAR));
            EXPECT_LE(s.WeatherId(), static_cast<int>(GameManagerTypes::WEATHER::FOG));
            EXPECT_GE(s.AmbientId(), 1);
            // Ambient ids are counted from 1, one above the enum value, hence the + 1; weather ids
            // above are compared with the enum values directly.
            EXPECT_LE(s.AmbientId(), static_cast<int>(GameManagerTypes::AMBIENT::BLOODMOON) + 1);
            EXPECT_GE(s.WaterId(), 1);
            EXPECT_GE(s.ObstacleId(), 1);
            obstacles.insert(s.ObstacleId());
        }
        // Obstacle sets "Obstacle_001".."Obstacle_00N" are numbered without gaps.
        EXPECT_EQ(*obstacles.rbegin(), static_cast<int>(obstacles.size()));
        // Checks only that some row is found for these levels, not which one.
        for (int level : {31, 40, 45, 1000}) EXPECT_NE(db.stages.GetStage(level), nullptr) << level;
    }
}

TEST_F(ShippedData, EveryGyroIdRefersToAModelWithFamilyAndRank) {
    for (const auto& l : all) {
        SCOPED_TRACE(l->folder);
        const DatabaseManager& db = *l->db;
        for (const std::string& id : db.gyroId) {
            auto g = db.GetPGyroByID(id);
            // ASSERT, because the next line reads through g.
            ASSERT_TRUE(g) << id << " of the computer players' pool";
            EXPECT_TRUE(g->header && g->rank) << id;
        }
        for (const auto& d : db.gyroDetails.Collections()) {
            EXPECT_NE(db.gyroHeaders.GetByID(d.HeaderID()), nullptr) << d.ID();
            EXPECT_NE(db.ranks.GetByID(d.Rank()), nullptr) << d.ID();
            EXPECT_GT(d.Price(), 0) << d.ID();
        }
        // An evolution leads from a kilo model to a giga model, and both must belong to the family
        // named in the row.
        for (const auto& e : db.gyroEvos.Collections()) {
            EXPECT_NE(db.gyroHeaders.GetByID(e.GyroHeaderID()), nullptr) << e.GyroHeaderID();
            auto kilo = db.GetPGyroByID(e.KiloID());
            auto giga = db.GetPGyroByID(e.GigaID());
            ASSERT_TRUE(kilo && giga) << e.KiloID() << " -> " << e.GigaID();
            EXPECT_EQ(kilo->headerId(), e.GyroHeaderID());
            EXPECT_EQ(giga->headerId(), e.GyroHeaderID());
        }
        // A default UserData carries the gyro equipped at the start, so its id must be in every
        // folder's tables.
        EXPECT_TRUE(db.GetPGyroByID(UserData{}.gyroIdEquipped)) << "the starting gyro";
        for (const auto& p : db.players.Collections()) {
            EXPECT_FALSE(p.PlayerName().empty());
            EXPECT_TRUE(db.GetPGyroByID(p.GyroId())) << p.PlayerName() << " " << p.GyroId();
        }
    }
}

// Shipped texts are held to a stricter form than RewardText::Read accepts: "BIT;+8" is readable
// there but fails here, because the quantity may contain digits only.
TEST_F(ShippedData, RewardTextsAreAKeyAndAQuantity) {
    auto check = [](const std::string& reward, const std::string& owner) {
        auto semi = reward.find(';');
        // A failed ASSERT inside the lambda leaves just the lambda, so the remaining rows are
        // still checked.
        ASSERT_NE(semi, std::string::npos) << owner << ": " << reward;
        std::string key = reward.substr(0, semi), qty = reward.substr(semi + 1);
        EXPECT_TRUE(key == "BIT" || key == "CRYSTAL" || key == "GYRO") << owner << ": " << reward;
        // Needed on its own, since all_of is true for an empty quantity.
        EXPECT_FALSE(qty.empty());
        EXPECT_TRUE(std::all_of(qty.begin(), qty.end(), [](char c) { return c >= '0' && c <= '9'; }))
            << owner << ": " << reward;
    };
    for (const auto& l : all) {
        SCOPED_TRACE(l->folder);
        const DatabaseManager& db = *l->db;
        for (const auto& a : db.achievements.c) {
            check(a.reward, a.id);
            EXPECT_GE(static_cast<int>(a.type), 1);
            EXPECT_LE(static_cast<int>(a.type), 7);
        }
        for (const auto& q : db.dailyQuests.c) {
            check(q.reward, q.id);
            EXPECT_GE(q.date, 1);
            EXPECT_LE(q.date, 31);
            EXPECT_GE(static_cast<int>(q.type), 1);
            EXPECT_LE(static_cast<int>(q.type), 6);
        }
        for (const auto& d : db.dailyLogins.c) check(d.reward, d.id);
    }
}

TEST_F(ShippedData, EveryTextKeyIsInEveryLanguage) {
    // The reference keys are gathered in a first pass, so the comparison does not depend on where
    // "DB" stands in the folder order.
    std::set<std::string> englishKeys;
    for (const auto& l : all)
        if (l->folder == "DB")
            for (const auto& row : l->db->uis.Collections()) englishKeys.insert(row.Name());
    for (const auto& l : all) {
        SCOPED_TRACE(l->folder);
        std::set<std::string> keys;
        for (const auto& row : l->db->uis.Collections()) {
            // The insert reports false for a key already present, which is how a duplicate within
            // one folder shows.
            EXPECT_TRUE(keys.insert(row.Name()).second) << "key given twice: " << row.Name();
            EXPECT_FALSE(row.Content().empty()) << row.Name();
        }
        for (const char* key : kCodeKeys) EXPECT_TRUE(keys.count(key)) << key;
        // Comparing whole sets fails both for a key that a translation lacks and for one that it
        // has in addition.
        EXPECT_EQ(keys, englishKeys);  // screen captions too
    }
}

TEST_F(ShippedData, NumbersAndIdsAreTheSameInEveryLanguage) {
    // Only names and descriptions are translated.
    const std::pair<const char*, std::vector<const char*>> tables[] = {
        {"stages.json", {}}, {"ranks.json", {}}, {"gyro_details.json", {}}, {"gyro_evos.json", {}},
        {"targets.json", {}}, {"players.json", {}}, {"gyro_headers.json", {"d"}},
        {"achievements.json", {"name"}}, {"daily_quests.json", {"name"}}, {"daily_logins.json", {"name"}},
    };
    for (const auto& [file, translatedKeys] : tables) {
        const std::vector<const char*>& translated = translatedKeys;  // lambdas cannot capture bindings in clang 14
        // Takes the table by value, so removing the translated keys changes a copy. A discarded
        // value contains no "c" and passes through unchanged, to be caught by the checks below.
        auto strip = [&](nlohmann::json t) {
            if (t.contains("c"))
                for (auto& row : t["c"])
                    for (const char* k : translated) row.erase(k);
            return t;
        };
        const nlohmann::json reference = strip(RawTable("DB", file));
        ASSERT_FALSE(reference.is_discarded()) << file;
        // Arrays compare element by element, so rows must also stand in the same order. A file
        // that fails to parse is unequal to the reference and is reported with its folder.
        for (const auto& l : all) EXPECT_EQ(strip(RawTable(l->folder, file)), reference) << l->folder << "/" << file;
    }
}

TEST_F(ShippedData, EveryTemplateTheDataNamesIsRegisteredByTheContent) {
    eng::Resources resources;
    RegisterGameContent(resources);
    for (const auto& l : all) {
        SCOPED_TRACE(l->folder);
        const DatabaseManager& db = *l->db;
        // Many rows share a template; the set asks for each path once per folder.
        std::set<std::string> paths;
        for (const auto& s : db.stages.Collections()) {
            paths.insert(GameManagerTypes::ARENA_PREFAB_PATH + Id3("AR", s.ArenaId()));
            paths.insert(GameManagerTypes::OBSTACLE_PREFAB_PATH + Id3("Obstacle_", s.ObstacleId()));
            paths.insert(std::string("Prefabs/VFX/") + Id3("VFX_WEATHER_", s.WeatherId()));
        }
        auto gyro = [&](const std::string& id) { paths.insert(GameManagerTypes::GYRO_PREFAB_PATH + id); };
        for (const auto& id : db.gyroId) gyro(id);
        for (const auto& d : db.gyroDetails.Collections()) gyro(d.ID());
        for (const auto& e : db.gyroEvos.Collections()) {
            gyro(e.KiloID());
            gyro(e.GigaID());
        }
        // Each gyro family needs three effects of its own. The inner parentheses join effect and
        // id first, as two plain character pointers cannot be added.
        for (const auto& h : db.gyroHeaders.Collections())
            for (const char* effect : {"VFX_CLASH_", "VFX_TRAIL_", "VFX_MAX_"}) paths.insert("Prefabs/VFX/" + (effect + h.ID()));
        for (const auto& p : paths) EXPECT_TRUE(resources.Has(p)) << p;
    }
}
