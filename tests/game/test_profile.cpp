// The player profile: stored form, load and save, the controller's properties and the level-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/platform/file/FileSettingsStore.h"
#include "engine/platform/MemorySettingsStore.h"
#include "game/FoundationSupport.h"
#include "game/core/GameBootstrap.h"
#include "game/core/GameManager.h"
#include "support/TempDir.h"

namespace {

using test_support::TempDir;

// The exact compact text a default UserData turns into, compared byte for byte. A new field,
// another default or a changed key order has to be repeated here. The adjacent literals are joined
// with nothing in between, so a piece that is not the last must end with its own comma.
const std::string kDefaultText =
    R"({"playerName":"Gyro Player","levelPlayer":1,"currentXpPoint":0,"bit":1000,"crystal":1000,)"
    R"("gyroIdEquipped":"GD001","gyroCollected":["GD001"],"unlockedAchievements":[],"unlockedDailyQuests":[],)"
    R"("unlockedDailyLogins":[],"loginCount":0,"lastLogin":0,"killCount":0,"highScore":0,"upgradeGyroCount":0,)"
    R"("useMaxSpinPowerCount":0,"completeDailyMissionCount":0,"dailyKill":0,"dailyWin":0,"dailyUseMaxSpinPower":0,)"
    R"("dailyCollectXp":0,"dailyBattleTime":0,"dailyCollectBit":0,"lastDayLogin":0,"lastDateLogin":0,)"
    R"("isSfxOn":true,"isBgmOn":true,"isVibrateOn":true,"isAlreadyRateUs":false,"musicVolume":1.0,"sfxVolume":1.0,"isFullscreen":false,"isControlsHintShown":false})";

// Every field away from its default.
UserData Played() {
    UserData d;
    d.playerName = "Rina ★";
    d.levelPlayer = 31;
    d.currentXpPoint = 77;
    d.bit = 123456;
    d.crystal = 42;
    d.gyroIdEquipped = "GD006";
    d.gyroCollected = {"GD001", "GD004", "GD006"};
    d.unlockedAchievements = {"ACH_KILL_1"};
    d.unlockedDailyQuests = {"DQ5A5102026"};
    d.unlockedDailyLogins = {"DL1", "DL2"};
    d.loginCount = 2;
    d.lastLogin = 3;
    d.killCount = 4;
    d.highScore = 5;
    d.upgradeGyroCount = 6;
    d.useMaxSpinPowerCount = 7;
    d.completeDailyMissionCount = 8;
    d.dailyKill = 9;
    d.dailyWin = 10;
    d.dailyUseMaxSpinPower = 11;
    d.dailyCollectXp = 12;
    d.dailyBattleTime = 13;
    d.dailyCollectBit = 14;
    d.lastDayLogin = 6;
    // At this size neighbouring doubles are 128 apart, and this value is even but not a multiple
    // of 4, so a trip through a double would come back as another number.
    d.lastDateLogin = 639012345678901234;  // beyond 2^53: must not pass through a double
    d.isSfxOn = false;
    d.isBgmOn = false;
    d.isVibrateOn = false;
    d.isAlreadyRateUs = true;
    return d;
}

// The restart test builds these options twice for one folder, so its two starts differ only in
// what the folder holds by then.
GameBootstrap::Options OnDisk(const std::filesystem::path& dir) {
    GameBootstrap::Options o;
    o.profileDir = dir;
    o.lang = "en";
    return o;
}

}  // namespace

TEST(UserDataStore, NewProfileHasTheDefaultsAndIsNotStored) {
    eng::MemorySettingsStore store;
    UserData d = UserData::Load(store);
    EXPECT_EQ(d, UserData{});
    // Equality with UserData{} cannot catch a changed default, because both sides would change
    // together. So two of the defaults, and then the whole text, are pinned as literals.
    EXPECT_EQ(d.playerName, "Gyro Player");
    EXPECT_EQ(d.gyroCollected, std::vector<std::string>{"GD001"});
    // Load must stay a pure read on an empty store: it neither sets the key nor flushes, so a
    // start without a save leaves no record behind.
    EXPECT_FALSE(store.Has(UserData::kKey));
    EXPECT_EQ(store.FlushCount(), 0);
    EXPECT_EQ(d.ToJsonText(), kDefaultText);
}

TEST(UserDataStore, SaveWritesCompactJsonAndFlushesAndLoadGivesItBack) {
    eng::MemorySettingsStore store;
    const UserData played = Played();
    ASSERT_TRUE(played.Save(store));
    EXPECT_EQ(store.FlushCount(), 1);
    EXPECT_EQ(store.Flushed().at(UserData::kKey), played.ToJsonText());
    UserData back = UserData::Load(store);
    EXPECT_EQ(back, played);
    // The equality above already covers this field. Spelling the number out also catches a loss
    // that hit both sides alike.
    EXPECT_EQ(back.lastDateLogin, 639012345678901234);
}

// The record's text is written directly, not through the JSON tree: it must be the tree's own
// compact dump byte for byte, whatever the texts hold.
TEST(UserDataStore, StoredTextIsTheJsonTreesCompactDump) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing. A
        // change gets its own copy of Played(), so "every field set" can leave it alone.
        void (*change)(UserData&);
    };
    const Case cases[] = {
        {"every field set", [](UserData&) {}},
        {"empty texts and lists", [](UserData& d) {
             d.playerName.clear();
             d.gyroIdEquipped.clear();
             // A list that holds one empty text, next to a list with no entries at all: the first
             // is written as [""], the second as [].
             d.gyroCollected = {""};
             d.unlockedAchievements.clear();
         }},
        {"quotes, backslashes and control characters", [](UserData& d) {
             // JSON demands escapes for quotes, backslashes and characters below 0x20, but not for
             // 0x7f, so the last one has to pass through unescaped. The spaces after the C++ hex
             // escapes matter: a hex escape takes in as many hex digits as follow, and "\x1fdel"
             // would swallow the "de".
             d.playerName = "say \"hi\" \\ tab\there\nnew line \x01\x1f del\x7f";
             d.unlockedDailyQuests = {"a\"b", "c\\d", "\b\f\r"};
         }},
        {"UTF-8 beyond ASCII", [](UserData& d) { d.playerName = "Ĝyro 日本語 ★ \xF0\x9F\x8C\x80"; }},
        {"invalid UTF-8", [](UserData& d) {
             // 0xC3 opens a two-byte UTF-8 sequence, and the text ends before the second byte.
             d.playerName = "cut \xC3";
             // Different ways to be invalid: bytes that never occur in UTF-8, a three-byte
             // sequence cut after two, a continuation byte on its own, an overlong form and an
             // encoded surrogate. The direct writer has to put its replacement characters exactly
             // where nlohmann puts them.
             d.gyroCollected = {"\xFF\xFE", "ab\xE2\x82", "\x80lone", "\xC0\xAF overlong", "\xED\xA0\x80 surrogate"};
         }},
        {"numbers at their limits", [](UserData& d) {
             d.levelPlayer = std::numeric_limits<int32_t>::max();
             d.bit = std::numeric_limits<int32_t>::min();
             d.lastDateLogin = std::numeric_limits<int64_t>::max();
             d.lastLogin = -1;
         }},
        {"volumes between the ends", [](UserData& d) {
             // Neither 0.8 nor 1/3 has an exact binary form, so the direct writer must choose the
             // same digits as the tree's number formatting.
             d.musicVolume = 0.8f;
             d.sfxVolume = 1.0f / 3.0f;
         }},
        {"volumes at the ends", [](UserData& d) {
             // The two ends of number formatting: a whole value still gets its decimal point, as
             // in 0.0, and 1e-7 is small enough for nlohmann to write it with an exponent.
             d.musicVolume = 0.0f;
             d.sfxVolume = 1e-7f;
         }},
    };
    for (const Case& c : cases) {
        // Starts again from the full profile, so the changes of one case do not pile up on the
        // next.
        UserData d = Played();
        c.change(d);
        // An indent of -1 means compact, and false leaves non-ASCII characters unescaped. The
        // replace handler writes U+FFFD for invalid bytes, where the default strict handler would
        // throw and end the test.
        EXPECT_EQ(d.ToJsonText(), d.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace))
            << c.what;
        UserData back;
        ASSERT_TRUE(UserData::FromJsonText(d.ToJsonText(), back)) << c.what;
        // Only this field is compared on the way back, because others may rightly differ. The case
        // with bit at the lowest 32-bit value writes that number as it is but reads it back as 0,
        // and invalid UTF-8 returns as replacement characters.
        EXPECT_EQ(back.lastDateLogin, d.lastDateLogin) << c.what;
    }
}

TEST(UserDataStore, FailedFlushIsReported) {
    eng::MemorySettingsStore store;
    store.SetFailFlush(true);
    CapturedLog log;
    // The failure shows in two places: in the return value for the caller of Save, and in the
    // store itself for code that did not make the call.
    EXPECT_FALSE(UserData{}.Save(store));
    EXPECT_TRUE(store.SaveError()) << "the failure reaches whoever shows it";
}

TEST(UserDataStore, MissingAndMistypedKeysKeepTheirDefaults) {
    struct Case {
        const char* text;
        UserData expected;
    };
    UserData bit5;
    bit5.bit = 5;
    UserData named;
    named.playerName = "x";
    named.crystal = 7;
    // Rejection goes key by key, so a bad value never costs the good ones beside it. The list with
    // a 3 in it is dropped whole, not trimmed to "GD004", and 1 does not pass for true. In the
    // last case 7.0 counts as a whole number and becomes 7, while 99999999999 does not fit 32 bits
    // and leaves levelPlayer at 1.
    const Case cases[] = {
        {R"({})", UserData{}},
        {R"({"bit": 5, "unknownKey": [1, 2]})", bit5},
        {R"({"bit": "5", "crystal": 7.5, "isSfxOn": 1, "gyroCollected": ["GD004", 3], "playerName": null})", UserData{}},
        {R"({"playerName": "x", "crystal": 7.0, "levelPlayer": 99999999999})", named},
    };
    for (const auto& c : cases) {
        eng::MemorySettingsStore store;
        store.Set(UserData::kKey, c.text);
        EXPECT_EQ(UserData::Load(store), c.expected) << c.text;
        // A JSON object with bad values is still a readable record. Nothing is set aside for it,
        // unlike the texts in the corrupt-record test below.
        EXPECT_FALSE(store.Has(UserData::kCorruptKey)) << c.text;
    }
}

TEST(UserDataStore, StoredNumbersBelowTheirRangeAreReadIntoItWithAWarning) {
    struct Case {
        const char* text;
        UserData expected;
        int warnings;
    };
    UserData lowest;  // every number at the bottom of its range
    // The level starts at 1, the other numbers at 0. Only bit and crystal need to be lowered by
    // hand, from their default of 1000.
    lowest.levelPlayer = 1;
    lowest.bit = 0;
    lowest.crystal = 0;
    UserData top;
    top.levelPlayer = top.bit = top.crystal = top.killCount = top.dailyKill = INT32_MAX;
    // One warning for each number that had to be raised. The second text names 17 numbers, but its
    // bit and crystal of 0 are already in range, which leaves 15.
    const Case cases[] = {
        {R"({"levelPlayer": 0, "bit": -1, "crystal": -2147483648})", lowest, 3},
        {R"({"levelPlayer": -5, "bit": 0, "crystal": 0, "currentXpPoint": -2147483648, "killCount": -1,
             "loginCount": -1, "upgradeGyroCount": -1, "useMaxSpinPowerCount": -1, "completeDailyMissionCount": -1,
             "dailyKill": -1, "dailyWin": -1, "dailyUseMaxSpinPower": -1, "dailyCollectXp": -1,
             "dailyBattleTime": -1, "dailyCollectBit": -1, "lastDayLogin": -1, "lastDateLogin": -1})",
         lowest, 15},
        // The top of the range is a valid number: kept as it is (sums saturate from there).
        {R"({"levelPlayer": 2147483647, "bit": 2147483647, "crystal": 2147483647, "killCount": 2147483647,
             "dailyKill": 2147483647})",
         top, 0},
    };
    for (const auto& c : cases) {
        eng::MemorySettingsStore store;
        store.Set(UserData::kKey, c.text);
        // Made anew for each case, so the warnings counted belong to this one load.
        CapturedLog log;
        EXPECT_EQ(UserData::Load(store), c.expected) << c.text;
        EXPECT_EQ(static_cast<int>(log.Of(eng::Log::Level::Warning).size()), c.warnings) << c.text;
    }
}

TEST(UserDataStore, UnreadableRecordIsKeptAsideAndNeverOverwritten) {
    eng::MemorySettingsStore store;
    const std::string first = R"({"playerName":"Rina","bit":9)";  // cut off mid-save
    store.Set(UserData::kKey, first);
    {
        CapturedLog log;
        EXPECT_EQ(UserData::Load(store), UserData{});
        // The copy is looked up among the flushed values: it has to be stored by the load itself,
        // before a later save can replace the record under kKey.
        EXPECT_EQ(store.Flushed().at(UserData::kCorruptKey), first);
        auto errors = log.Of(eng::Log::Level::Error);
        ASSERT_EQ(errors.size(), 1u);
        // The cut text is 28 characters long, and the message has to contain that number.
        EXPECT_NE(errors[0].find(std::to_string(first.size())), std::string::npos);
        EXPECT_EQ(errors[0].find("Rina"), std::string::npos);  // the length, not the content
    }
    // A second, different unreadable record goes next to the first; the same one is not copied twice.
    store.Set(UserData::kKey, "[1,2]");
    // "[1,2]" parses as JSON but is not an object, so it counts as unreadable like the cut text.
    UserData::Load(store);
    EXPECT_EQ(store.Get(UserData::kCorruptKey), first);
    // The first copy sits under the bare key and the second under ".2", so a needless third one
    // would show up under ".3".
    EXPECT_EQ(store.Get(std::string(UserData::kCorruptKey) + ".2"), "[1,2]");
    UserData::Load(store);
    EXPECT_FALSE(store.Has(std::string(UserData::kCorruptKey) + ".3"));
}

TEST(ProfileOnDisk, FirstStartUsesDefaultsStoresNothingUntilTheFirstSaveAndRoundTrips) {
    const TempDir temp("profile");
    const auto dir = temp.path / "first";  // not there yet
    {
        // The first game lives in a block of its own. It is gone before the folder is opened
        // again, so what is read below comes from the disk and not from its memory.
        GameBootstrap game(OnDisk(dir));
        ASSERT_TRUE(game.RunUntilStarted());
        GameManager* gm = game.gameManager();
        EXPECT_EQ(gm->PlayerName(), "Gyro Player");
        EXPECT_EQ(gm->Bit(), 1000);
        EXPECT_EQ(gm->Crystal(), 1000);
        EXPECT_EQ(gm->GyroIdEquipped(), "GD001");
        EXPECT_EQ(gm->GyroColledted(), std::vector<std::string>{"GD001"});
        EXPECT_TRUE(gm->IsSfxOn() && gm->IsBgmOn() && gm->IsVibrateOn());
        EXPECT_FALSE(gm->isAlreadyRateUs());
        EXPECT_FALSE(game.settings().Has(UserData::kKey));
        EXPECT_FALSE(std::filesystem::exists(dir / eng::FileSettingsStore::kFileName));

        gm->SetPlayerName("Rina");
        EXPECT_EQ(game.settings().Get(UserData::kKey), gm->userData->ToJsonText());
        // Other changes go in with the next save, as the battle code does.
        *gm->userData = Played();
        // Passes the value the record already holds, so the text on disk can be compared with
        // Played() as a whole.
        gm->SetLastDateLogin(Played().lastDateLogin);
    }
    // What a restart reads from the disk.
    eng::FileSettingsStore reopened(dir);
    auto text = reopened.Get(UserData::kKey);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, Played().ToJsonText());
    // The text on disk is right by now; this checks that a full start loads it into the manager as
    // well.
    GameBootstrap again(OnDisk(dir));
    ASSERT_TRUE(again.RunUntilStarted());
    EXPECT_EQ(*again.gameManager()->userData, Played());
}

TEST(ProfileOnDisk, CorruptRecordIsKeptAndTheGameStartsWithDefaults) {
    const TempDir temp("profile");
    const auto dir = temp.path / "corrupt";
    std::filesystem::create_directories(dir);
    // The settings file itself is valid JSON. Only the text inside "_data" is cut off, so the file
    // store opens normally and the profile's own loading meets the damage.
    std::ofstream(dir / eng::FileSettingsStore::kFileName) << R"({"_data": "{\"playerName\":\"Rina\",\"bi"})";
    GameBootstrap game(OnDisk(dir));
    ASSERT_TRUE(game.RunUntilStarted());
    EXPECT_EQ(*game.gameManager()->userData, UserData{});
    EXPECT_EQ(game.settings().Get(UserData::kCorruptKey), R"({"playerName":"Rina","bi)");
    game.gameManager()->SetBit(1500);  // the first save replaces "_data" only
    // The game is still running here. Its flush has to succeed before a second store reads the
    // same file.
    ASSERT_TRUE(game.settings().Flush());
    eng::FileSettingsStore reopened(dir);
    EXPECT_EQ(reopened.Get(UserData::kCorruptKey), R"({"playerName":"Rina","bi)");
    EXPECT_NE(reopened.Get(UserData::kKey)->find(R"("bit":1500)"), std::string::npos);
}

// ---- The controller's properties -------------------------------------------------------

namespace {

// Records saves (flushes) among the other follow-up calls of a setter.
class JournalStore : public eng::MemorySettingsStore {
public:
    explicit JournalStore(std::vector<std::string>& journal) : journal_(journal) {}
    // Notes the save before passing it on, so the journal shows the attempt whatever the base
    // class returns.
    bool Flush() override {
        journal_.push_back("save");
        return MemorySettingsStore::Flush();
    }

private:
    std::vector<std::string>& journal_;
};

// Puts a GameManager together by hand, without GameBootstrap, and points its links and its store
// at one shared journal. That way the order between saves and notifications can be compared as a
// single list.
struct PropertyFixture : ::testing::Test {
    eng::Engine engine;
    std::vector<std::string> journal;
    // The raw pointers are borrowed: the store is handed over to the engine and the components
    // live in its scene, so none of them may be used once the engine is gone.
    JournalStore* store = nullptr;
    GameManager* gm = nullptr;
    DatabaseManager* db = nullptr;

    void SetUp() override {
        // Comes before the components are created, so singletons left by an earlier test in the
        // same process do not get in the way.
        SingletonRegistry::ResetAll();
        store = engine.Provide<eng::SettingsStore, JournalStore>(std::make_unique<JournalStore>(journal));
        db = engine.scene().CreateObject("DatabaseManager")->AddComponent<DatabaseManager>();
        gm = engine.scene().CreateObject("GameManager")->AddComponent<GameManager>();
        // With a null profile the setters would turn to the store for one, which is what
        // SetterBeforeTheStartUp checks on purpose.
        gm->userData = std::make_shared<UserData>();
        // The inner lambda copies its text, so it stays valid after SetUp returns and note itself
        // is gone.
        auto note = [this](std::string what) { return [this, what] { journal.push_back(what); }; };
        gm->links.showPlayerLevel = [this](int level) { journal.push_back("level " + std::to_string(level)); };
        gm->links.showRateUs = note("rate us");
        gm->links.showBit = [this](int v) { journal.push_back("bit " + std::to_string(v)); };
        gm->links.showCrystal = [this](int v) { journal.push_back("crystal " + std::to_string(v)); };
        gm->links.refreshRewards = note("refresh");
        gm->links.switchSfx = note("sfx");
        gm->links.switchBgm = note("bgm");
    }
    // Reads the flushed record, not the live one, so a change that was made but never saved does
    // not show up here.
    nlohmann::json Stored() { return nlohmann::json::parse(store->Flushed().at(UserData::kKey)); }
};

}  // namespace

TEST_F(PropertyFixture, EverySetterSavesAndDoesItsWorkInOrder) {
    struct Case {
        const char* name;
        std::function<void(GameManager&)> set;
        // Compared as an exact list: a missing, extra or reordered call fails the case.
        std::vector<std::string> journal;
        // Not necessarily the property's own key. The two Bit cases look at dailyCollectBit, to
        // see what the setter does besides storing bit.
        const char* key;
        nlohmann::json stored;
    };
    using V = std::vector<std::string>;
    const V saveRefresh{"save", "refresh"};
    // Two setters reach further than their own field. SetBit(1250) from 1000 first books the gain
    // of 250 in dailyCollectBit, with that field's own save and refresh, and then shows and saves
    // the new amount; a drop to 400 books nothing. SetLevelPlayer asks for a rating at level 4,
    // after the save, but not at level 3.
    const std::vector<Case> cases = {
        {"PlayerName", [](GameManager& g) { g.SetPlayerName("Rina"); }, {"save"}, "playerName", "Rina"},
        {"LevelPlayer 3", [](GameManager& g) { g.SetLevelPlayer(3); }, {"level 3", "save"}, "levelPlayer", 3},
        {"LevelPlayer 4", [](GameManager& g) { g.SetLevelPlayer(4); }, {"level 4", "save", "rate us"}, "levelPlayer", 4},
        {"CurrentXpPoint", [](GameManager& g) { g.SetCurrentXpPoint(50); }, {"save"}, "currentXpPoint", 50},
        {"Bit up", [](GameManager& g) { g.SetBit(1250); }, {"save", "refresh", "bit 1250", "save"}, "dailyCollectBit", 250},
        {"Bit down", [](GameManager& g) { g.SetBit(400); }, {"bit 400", "save"}, "dailyCollectBit", 0},
        {"Crystal", [](GameManager& g) { g.SetCrystal(3); }, {"crystal 3", "save"}, "crystal", 3},
        {"GyroIdEquipped", [](GameManager& g) { g.SetGyroIdEquipped("GD004"); }, {"save"}, "gyroIdEquipped", "GD004"},
        {"GyroColledted", [](GameManager& g) { g.SetGyroColledted({"GD001", "GD004"}); }, {"save"}, "gyroCollected",
         nlohmann::json::array({"GD001", "GD004"})},
        {"UnlockedAchievements", [](GameManager& g) { g.SetUnlockedAchievements({"A"}); }, {"save"},
         "unlockedAchievements", nlohmann::json::array({"A"})},
        {"UnlockedDailyQuests", [](GameManager& g) { g.SetUnlockedDailyQuests({"Q"}); }, {"save"},
         "unlockedDailyQuests", nlohmann::json::array({"Q"})},
        {"UnlockedDailyLogins", [](GameManager& g) { g.SetUnlockedDailyLogins({"L"}); }, {"save"},
         "unlockedDailyLogins", nlohmann::json::array({"L"})},
        {"KillCount", [](GameManager& g) { g.SetKillCount(2); }, saveRefresh, "killCount", 2},
        {"LoginCount", [](GameManager& g) { g.SetLoginCount(2); }, saveRefresh, "loginCount", 2},
        {"LastLogin", [](GameManager& g) { g.SetLastLogin(2); }, {"save"}, "lastLogin", 2},
        {"DailyKill", [](GameManager& g) { g.SetDailyKill(2); }, saveRefresh, "dailyKill", 2},
        {"DailyWin", [](GameManager& g) { g.SetDailyWin(2); }, saveRefresh, "dailyWin", 2},
        {"DailyUseMaxSpinPower", [](GameManager& g) { g.SetDailyUseMaxSpinPower(2); }, saveRefresh,
         "dailyUseMaxSpinPower", 2},
        {"DailyCollectXp", [](GameManager& g) { g.SetDailyCollectXp(2); }, saveRefresh, "dailyCollectXp", 2},
        {"DailyBattleTime", [](GameManager& g) { g.SetDailyBattleTime(2); }, saveRefresh, "dailyBattleTime", 2},
        {"DailyCollectBit", [](GameManager& g) { g.SetDailyCollectBit(2); }, saveRefresh, "dailyCollectBit", 2},
        {"UpgradeGyroCount", [](GameManager& g) { g.SetUpgradeGyroCount(2); }, saveRefresh, "upgradeGyroCount", 2},
        {"UseMaxSpinPowerCount", [](GameManager& g) { g.SetUseMaxSpinPowerCount(2); }, saveRefresh,
         "useMaxSpinPowerCount", 2},
        {"CompleteDailyMissionCount", [](GameManager& g) { g.SetCompleteDailyMissionCount(2); }, saveRefresh,
         "completeDailyMissionCount", 2},
        {"LastDayLogin", [](GameManager& g) { g.SetLastDayLogin(2); }, {"save"}, "lastDayLogin", 2},
        {"LastDateLogin", [](GameManager& g) { g.SetLastDateLogin(639012345678901234); }, {"save"}, "lastDateLogin",
         639012345678901234},
        {"IsSfxOn", [](GameManager& g) { g.SetIsSfxOn(false); }, {"sfx", "save"}, "isSfxOn", false},
        {"IsBgmOn", [](GameManager& g) { g.SetIsBgmOn(false); }, {"bgm", "save"}, "isBgmOn", false},
        {"IsVibrateOn", [](GameManager& g) { g.SetIsVibrateOn(false); }, {"save"}, "isVibrateOn", false},
        {"isAlreadyRateUs", [](GameManager& g) { g.SetIsAlreadyRateUs(true); }, {"save"}, "isAlreadyRateUs", true},
        {"MusicVolume", [](GameManager& g) { g.SetMusicVolume(0.5f); }, {"bgm", "save"}, "musicVolume", 0.5},
        {"SfxVolume", [](GameManager& g) { g.SetSfxVolume(0.25f); }, {"sfx", "save"}, "sfxVolume", 0.25},
        {"IsFullscreen", [](GameManager& g) { g.SetIsFullscreen(true); }, {"save"}, "isFullscreen", true},
        {"IsControlsHintShown", [](GameManager& g) { g.SetIsControlsHintShown(true); }, {"save"},
         "isControlsHintShown", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *gm->userData = UserData{};
        // The journal and the profile start afresh for each case; the store does not, so the
        // stored value has to come from this case's save.
        journal.clear();
        c.set(*gm);
        EXPECT_EQ(journal, c.journal);
        // The volumes in the table, 0.5 and 0.25, are exact in both float and double. A value such
        // as 0.8 would make this comparison depend on how the float is written.
        EXPECT_EQ(Stored()[c.key], c.stored);
        EXPECT_EQ(store->Flushed().at(UserData::kKey), gm->userData->ToJsonText());  // the whole record
    }
}

TEST_F(PropertyFixture, BgmSwitchSeesTheNewValueBeforeItIsSaved) {
    // Both start at values the checks below reject, so the test also fails when the link is never
    // called.
    bool seen = true;
    int flushesAtSwitch = -1;
    gm->links.switchBgm = [&] {
        seen = gm->IsBgmOn();
        flushesAtSwitch = store->FlushCount();
    };
    gm->SetIsBgmOn(false);
    EXPECT_FALSE(seen);
    EXPECT_EQ(flushesAtSwitch, 0);
    EXPECT_EQ(store->FlushCount(), 1);
}

TEST_F(PropertyFixture, SettersWithoutLinksStillSave) {
    // Empties the links, so a setter has to test a link before it calls it.
    gm->links = {};
    // Level 4 and a rising bit are picked because they pass through the most links: the level
    // display and the rating for one, the refresh and the bit display for the other.
    gm->SetLevelPlayer(4);
    gm->SetBit(2000);
    EXPECT_EQ(Stored()["levelPlayer"], 4);
    EXPECT_EQ(Stored()["dailyCollectBit"], 1000);
}

TEST_F(PropertyFixture, SetterBeforeTheStartUpLoadsTheStoredProfileInsteadOfOverwritingIt) {
    UserData stored = Played();
    stored.Save(*store);
    gm->userData.reset();
    // Reading must not leave a default profile in userData either, or the setter below would save
    // that one.
    EXPECT_EQ(gm->Bit(), 1000);  // nothing loaded: the defaults are read
    // Has to load the stored profile first and then change crystal alone. Saving a default one
    // would put bit back to 1000.
    gm->SetCrystal(5);
    EXPECT_EQ(Stored()["bit"], 123456);
    EXPECT_EQ(Stored()["crystal"], 5);
}

TEST_F(PropertyFixture, LevelUpDropsTheExtraExperienceAndGainsOneLevel) {
    // The cases follow these two entries: level 1 rises at 200 but not at 199, level 2 stays at
    // 299, and level 3, which the table does not mention, stays even at 999.
    db->stages = MakeTable<B_Stages>(R"({"c": [{"s": 1, "xn": 200}, {"s": 2, "xn": 300}]})");
    struct Case {
        int level, xp;
        bool up;
        int levelAfter, xpAfter;
    };
    // 900 would cover both entries together, 200 + 300, yet it still gives one level and leaves no
    // experience over.
    for (Case c : {Case{1, 250, true, 2, 0}, Case{1, 200, true, 2, 0}, Case{1, 199, false, 1, 199},
                   Case{1, 900, true, 2, 0}, Case{2, 299, false, 2, 299}, Case{3, 999, false, 3, 999}}) {
        // Written straight into the record, so the journal holds nothing but the calls of
        // ApplyLevelUp.
        gm->userData->levelPlayer = c.level;
        gm->userData->currentXpPoint = c.xp;
        journal.clear();
        EXPECT_EQ(gm->ApplyLevelUp(), c.up) << c.level << "/" << c.xp;
        EXPECT_EQ(gm->LevelPlayer(), c.levelAfter);
        EXPECT_EQ(gm->CurrentXpPoint(), c.xpAfter);
        if (c.up) {
            // The first save belongs to the experience going back to 0, the rest to
            // SetLevelPlayer, which shows the level before it saves.
            EXPECT_EQ(journal, (std::vector<std::string>{"save", "level " + std::to_string(c.levelAfter), "save"}));
        }
    }
}
