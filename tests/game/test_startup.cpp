// Singletons, the controller's start-up sequence and the choice of language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/FoundationSupport.h"
#include "game/core/GameBootstrap.h"
#include "game/core/GameManager.h"
#include "game/core/ResourceManager.h"
#include "game/data/Language.h"
#include "support/TempDir.h"

namespace {
// Keeps what Instance() returned while this component's own Awake was still running, so a test can
// tell a re-entrant lookup from one that creates a second object.
struct SingletonProbe : SingletonComponent<SingletonProbe> {
    SingletonProbe* seenInAwake = nullptr;
    void Awake() override { seenInAwake = Instance(); }
};
// Sets the language alone; the other options keep their defaults, so no scene hook is installed
// and the game reads its default data.
GameBootstrap::Options InLanguage(const char* lang) {
    GameBootstrap::Options o;
    o.lang = lang;
    return o;
}
}  // namespace

// The registry outlives a single test, so it is reset before each one. The destroyed-instance test
// leaves ResourceManager's quitting flag set, and with that flag up Instance() returns null, which
// would break the tests that expect an object.
struct SingletonFixture : ::testing::Test {
    eng::Engine engine;
    void SetUp() override { SingletonRegistry::ResetAll(); }
};

TEST_F(SingletonFixture, CreatesANamedObjectWhenTheSceneHasNone) {
    ResourceManager* rm = ResourceManager::Instance();
    ASSERT_NE(rm, nullptr);
    EXPECT_EQ(rm->gameObject()->name, "(singleton) ResourceManager");
    EXPECT_EQ(ResourceManager::Instance(), rm);
    // Still one object after two lookups: the second call found the first one's result instead of
    // creating again.
    EXPECT_EQ(engine.scene().objectCount(), 1u);

    // An Awake that asks for the instance is handed the one being created.
    SingletonProbe* probe = SingletonProbe::Instance();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->seenInAwake, probe);
    // One object for ResourceManager and one for the probe. A lookup inside Awake that created its
    // own instance would make this three.
    EXPECT_EQ(engine.scene().objectCount(), 2u);
}

TEST_F(SingletonFixture, TheFirstOfTwoIsAlwaysReturned) {
    auto* first = engine.scene().CreateObject("a")->AddComponent<ResourceManager>();
    // Both components exist before the first lookup, so Instance() has to choose between them. The
    // repeated call below checks that the choice stays the same.
    engine.scene().CreateObject("b")->AddComponent<ResourceManager>();
    EXPECT_EQ(ResourceManager::Instance(), first);
    EXPECT_EQ(ResourceManager::Instance(), first);
}

TEST_F(SingletonFixture, NothingOnceAnInstanceHasBeenDestroyed) {
    auto* first = engine.scene().CreateObject("a")->AddComponent<ResourceManager>();
    engine.scene().CreateObject("b")->AddComponent<ResourceManager>();
    ASSERT_EQ(ResourceManager::Instance(), first);
    eng::Destroy(first->gameObject());
    // The frame lets the destruction take effect before the flag and the object count are read.
    engine.RunFrame();
    EXPECT_TRUE(ResourceManager::applicationIsQuitting());
    EXPECT_EQ(ResourceManager::Instance(), nullptr);
    // The object left is "b", which still carries a live ResourceManager. Instance() returns null
    // all the same, so the flag wins over a usable component in the scene.
    EXPECT_EQ(engine.scene().objectCount(), 1u);  // no fresh one either
    EXPECT_NE(SingletonProbe::Instance(), nullptr);  // the flag is per type
}

TEST(Language, DeviceCodesMapToTheLanguageAndItsFolder) {
    using L = GameManager::Language;
    struct Case {
        const char* code;
        L language;
        const char* folder;
    };
    // The codes vary in separator, case and suffix, and both "id" and "in" mean Indonesian.
    // Tagalog and Hindi are languages of their own but read the English folder, while an unlisted
    // code such as "fr_FR" or an empty one gives English for both. Some folders, such as "_vn/",
    // do not start with "/DB", so callers cannot rely on that prefix.
    const Case cases[] = {
        {"en_US.UTF-8", L::English, "/DB/"},  {"id", L::Indonesia, "/DB_id/"},      {"in_ID", L::Indonesia, "/DB_id/"},
        {"ja_JP", L::Japan, "/DB_jp/"},       {"KO", L::Korea, "/DB_kr/"},          {"th-TH", L::Thailand, "/DB_th/"},
        {"zh_CN", L::SimplifiedCantonese, "/DB_zh/"}, {"vi_VN", L::Vietnam, "_vn/"}, {"pt_BR", L::PortugueseBrazillian, "_pt_br/"},
        {"pt-PT", L::PortugueseBrazillian, "_pt_br/"}, {"fil", L::Tagalog, "/DB/"}, {"hi_IN", L::Hindi, "/DB/"},
        {"fr_FR", L::English, "/DB/"},        {"", L::English, "/DB/"},
    };
    for (const auto& c : cases) {
        LanguageChoice choice = MapDeviceLanguage(c.code);
        EXPECT_EQ(choice.language, c.language) << c.code;
        EXPECT_EQ(choice.folder, c.folder) << c.code;
    }
}

TEST(Language, TheChosenLanguageFillsTheTablesAndFallsBackToTheDefaultFolder) {
    struct Case {
        const char* lang;
        const char* folder;
        GameManager::Language language;
    };
    // Filled by the "en" pass, which therefore has to stay first in the list: the later passes
    // compare their text with it, and against an empty string any text would count as translated.
    std::string english;
    for (Case c : {Case{"en", "/DB/", GameManager::Language::English}, Case{"id_ID", "/DB_id/", GameManager::Language::Indonesia},
                   Case{"vi", "_vn/", GameManager::Language::Vietnam}, Case{"ja", "/DB_jp/", GameManager::Language::Japan}}) {
        SCOPED_TRACE(c.lang);
        // Each pass builds a whole game and destroys it at the end of the loop body, so no two
        // languages are loaded at once.
        GameBootstrap game(InLanguage(c.lang));
        EXPECT_EQ(game.dataFolder(), c.folder);
        ASSERT_TRUE(game.RunUntilStarted());
        EXPECT_EQ(game.gameManager()->language, c.language);
        EXPECT_EQ(game.gameManager()->languageFolder, MapDeviceLanguage(c.lang).folder);
        ASSERT_FALSE(game.database()->stages.Collections().empty());
        std::string text = game.database()->uis.GetContentByName("lbl_participant");
        if (std::string(c.folder) == "/DB/") {
            if (english.empty()) english = text;
            EXPECT_EQ(text, english);
        } else {
            EXPECT_NE(text, english);  // translated
        }
    }
    // A language whose folder is missing from the data reads the default one.
    const test_support::TempDir temp("data");
    const std::filesystem::path& data = temp.path;
    // Only "DB" is created, so the "/DB_jp/" that "ja" maps to does not exist here and the lookup
    // has to settle for "/DB/".
    std::filesystem::create_directories(data / "DB");
    std::ofstream(data / "DB" / "dbs.txt") << "uis.json|B_UIs\n";
    EXPECT_EQ(GameBootstrap::ResolveDataFolder(data.string(), "ja"), "/DB/");
}

// The start-up sequence, step by step, with its fixed-step waits.
TEST(StartUp, ProfileAndTemplateFirstThenTheScreensThenDifficultyOneStepLater) {
    // The flags start at the opposite of what the test expects: if the screens' hook never ran,
    // profileLoaded would stay false, probeArmed would stay true, and the checks would fail.
    struct Seen {
        bool profileLoaded = false;
        bool canvasLoaded = false;
        bool probeArmed = true;
        uint64_t uiStart = 0, uiEnd = 0, armedAt = 0;
    } seen;
    GameManager* gm = nullptr;

    // Notes the fixed step in which the probe was armed (seen at the next FixedUpdate).
    struct ArmWatch : eng::Component {
        // Points at the test's own variable, not at the manager, so the component reads the
        // current value on each step and does nothing while it is null.
        GameManager** gm;
        uint64_t* at;
        void FixedUpdate() override {
            // Zero means "not seen yet", so only the first step with checkFPS set is kept and
            // later steps do not overwrite it.
            if (*gm && (*gm)->checkFPS && *at == 0) *at = eng::Time::fixedStepCount();
        }
    };

    GameBootstrap::Options options;
    options.lang = "en";
    // The hook runs while GameBootstrap is being constructed, which is why gm can be used right
    // after the constructor. It captures seen and gm by reference, so both must be declared before
    // the game and outlive it.
    options.buildScene = [&](GameBootstrap& game) {
        // Without this registration gyroCanvas stays null, as the last test in this file shows;
        // here it must be set before the screens start.
        game.engine().Service<eng::Resources>()->Register(GameManager::GYRO_CANVAS_PREFAB_PATH, [](eng::Scene& s) {
            return s.CreateObject("GyroCanvas");
        });
        gm = game.gameManager();
        auto* watch = game.engine().scene().CreateObject("watch")->AddComponent<ArmWatch>();
        watch->gm = &gm;
        watch->at = &seen.armedAt;
        // This lambda is a coroutine: after each wait it goes on using the captures held in the
        // closure, so uiManagerInit must not be replaced or destroyed until the sequence has
        // ended.
        gm->links.uiManagerInit = [&]() -> eng::Sequence {
            seen.uiStart = eng::Time::fixedStepCount();
            seen.profileLoaded = gm->userData != nullptr;
            seen.canvasLoaded = gm->gyroCanvas != nullptr;
            for (int i = 0; i < 3; ++i) co_await eng::NextFixedStep{};
            // Read after the last wait, so arming at any time during the three steps would be
            // noticed.
            seen.probeArmed = gm->checkFPS;
            seen.uiEnd = eng::Time::fixedStepCount();
        };
    };
    GameBootstrap game(options);
    EXPECT_EQ(gm->userData, nullptr);  // nothing runs before the first frame
    ASSERT_TRUE(game.RunUntilStarted());
    // The start may be reported before the watch has had a FixedUpdate in which to see the armed
    // probe, so a little more time is run.
    game.engine().RunFrames(2);

    EXPECT_TRUE(seen.profileLoaded);
    EXPECT_TRUE(seen.canvasLoaded);
    EXPECT_FALSE(seen.probeArmed);          // not before the screens are done
    // If the screens start at step 5, their three waits end at step 8 and the watch must note step
    // 9.
    EXPECT_EQ(seen.uiEnd, seen.uiStart + 3);
    EXPECT_EQ(seen.armedAt, seen.uiEnd + 1);  // one fixed step after them
    EXPECT_FALSE(gm->isGameplay);
    EXPECT_EQ(gm->scrWidth, 1080);
}

TEST(StartUp, WithoutScreensOrTemplatesTheSequenceStillEnds) {
    GameBootstrap game(InLanguage("en"));
    ASSERT_TRUE(game.RunUntilStarted());
    GameManager* gm = game.gameManager();
    EXPECT_TRUE(gm->userData);
    EXPECT_EQ(gm->gyroCanvas, nullptr);
    // The scene's tuning, scaled once by the first level's multiplier.
    const B_Stage* first = game.database()->stages.GetStage(1);
    ASSERT_TRUE(first);
    // 30 and 2 are the unscaled values. With a multiplier of 1.1 they become 33 and 2.2; scaling
    // twice would give 36.3 and 2.42 and fail here.
    EXPECT_FLOAT_EQ(gm->baseSpeed, 30.0f * first->MultiplierEnemy());
    EXPECT_FLOAT_EQ(gm->maxBounce, 2.0f * first->MultiplierEnemy());
    EXPECT_EQ(gm->currentAmbient, GameManager::AMBIENT::DAY);
}
