// Choosing the language: the settings row opens the list, a press on a language switches every
// shown text and the fonts at once, the choice is stored and wins over the device language at the
// next start, and --lang wins over both. The language codes map to the data folders the game names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/platform/SettingsStore.h"
#include "engine/text/Font.h"
#include "engine/ui/UiText.h"
#include "game/data/DatabaseManager.h"
#include "game/data/Language.h"
#include "game/data/LanguageSetting.h"
#include "game/data/LanguageSwitch.h"
#include "game/FlowFixture.h"
#include "game/ui/ScreenStyle.h"
#include "game/ui/UILanguageRow.h"
#include "game/ui/UISettings.h"

using namespace flowtest;

namespace {

// Each test may start several sessions in turn on one profile folder, which is how a stored choice
// is carried over a restart.
class LanguageChoice : public GameFixture {
protected:
    void SetUp() override {
        // Skipping here leaves the locale untouched, but TearDown still runs; unsetting a variable
        // that is not set does no harm.
        if (!eng::FontLibrary::Get().available()) GTEST_SKIP() << "no fonts";
        // Set before any session starts, because the device language is looked up during start-up.
        setenv("LC_ALL", "id_ID.UTF-8", 1);  // the device speaks Indonesian
    }
    void TearDown() override {
        unsetenv("LC_ALL");
        GameFixture::TearDown();
    }
    // A session on the shared profile; lang empty: the stored choice, else the device's.
    void StartWith(const std::string& lang) {
        // The old session must be gone before the next is built. Assigning the new one directly
        // would construct it while the old one still held the same profile.
        game.reset();
        GameSessionOptions o;
        o.profileDir = profile.path;
        o.seed = 5;
        o.lang = lang;
        game = std::make_unique<GameSession>(std::move(o));
        // A failed assertion only leaves this helper, not the test that called it.
        ASSERT_TRUE(game->RunUntilHome());
    }
    // Goes through the pointer input at the centre of the object's rectangle instead of calling
    // Click, so the button must really be reachable on screen. Press and release get a frame each,
    // so the UI sees both.
    void Press(eng::GameObject* go) {
        ASSERT_TRUE(go && go->activeInHierarchy());
        const glm::vec2 at = go->GetComponent<eng::RectTransform>()->ScreenRect().center();
        auto* input = engine().Service<eng::Input>();
        input->PointerPress(at);
        engine().RunFrame();
        input->PointerRelease(at);
        engine().RunFrame();
    }
    // Reads the current session's table, so the same key gives another text once the language has
    // changed.
    std::string Caption(const char* key) { return game->bootstrap().database()->uis.GetContentByName(key); }
    std::string PlayCaption() { return ScreenStyle::CaptionOf(ui().uiHome->buttonPlay)->text; }

    TempDir profile;
};

TEST_F(LanguageChoice, ChosenInSettingsSwitchesAtOnceAndWinsOverTheDeviceAtTheNextStart) {
    StartWith("");
    EXPECT_EQ(game->bootstrap().language(), "id_ID.UTF-8");
    EXPECT_EQ(PlayCaption(), Caption("HOME_PLAY"));
    // Kept as a copy, because the caption itself is replaced by the switch.
    const std::string indonesianPlay = PlayCaption();

    ui().ChangeMenu(MENU_STATE::SETTINGS);
    ASSERT_TRUE(RunUntil([&] { return Visible(ui().settings); }, 3));
    UILanguageRow* row = ui().settings->GetComponentInChildren<UILanguageRow>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->current->text, "Bahasa Indonesia");
    Press(row->open->gameObject());
    ASSERT_TRUE(Visible(row->list));
    // Every language in its own script.
    std::vector<std::string> names;
    for (eng::UiButton* b : row->options) names.push_back(ScreenStyle::CaptionOf(b)->text);
    EXPECT_EQ(names, (std::vector<std::string>{"English", "Bahasa Indonesia", "Português (Brasil)", "Tiếng Việt",
                                               "日本語", "한국어", "ไทย", "简体中文"}));
    // Index 4 follows the order checked just above, counting from English at 0.
    Press(row->options.at(4)->gameObject());  // 日本語

    // The switch may take some frames, so wait for the caption before checking everything else
    // that changes with it.
    ASSERT_TRUE(RunUntil([&] { return PlayCaption() == "プレイ"; }, 5)) << "home still says " << PlayCaption();
    EXPECT_FALSE(Visible(row->list));
    EXPECT_EQ(row->current->text, "日本語");
    EXPECT_EQ(ScreenStyle::CaptionOf(ui().uiSettings->confirm)->text, "OK");
    EXPECT_EQ(eng::FontLibrary::Get().language(), "ja");
    // The same language goes by three spellings: Japan in the enum, "ja" as the stored code and
    // "DB_jp" as the data folder.
    EXPECT_EQ(LanguageSetting::Instance()->language, GameManagerTypes::Language::Japan);
    EXPECT_EQ(game->bootstrap().settings().Get(kLanguageSettingKey).value_or(""), "ja");
    EXPECT_NE(PlayCaption(), indonesianPlay);

    // The device still reports Indonesian, so the Japanese folder can only come from the stored
    // choice.
    StartWith("");
    EXPECT_EQ(game->bootstrap().dataFolder(), "/DB_jp/");
    EXPECT_EQ(PlayCaption(), "プレイ");

    StartWith("th");  // the command line wins over the stored choice
    EXPECT_EQ(game->bootstrap().dataFolder(), "/DB_th/");
    EXPECT_EQ(PlayCaption(), "เล่น");
}

TEST(LanguageOptions, EveryListedLanguageHasItsOwnDataFolder) {
    std::set<std::string> folders;
    for (const auto& option : GameLanguages()) {
        SCOPED_TRACE(option.code);
        const std::string folder = MapDeviceLanguage(option.code).folder;
        folders.insert(folder);
        // Joining a path with one that starts with a slash drops the left side, so "/DB_jp/" must
        // become "DB_jp/" before it is appended to the data folder.
        std::string dir = folder;
        while (!dir.empty() && dir.front() == '/') dir.erase(dir.begin());
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(GYRO_DEFAULT_DATA_DIR) / dir / "dbs.txt"));
        EXPECT_EQ(LanguageOptionFor(option.code).code, option.code);
    }
    // The set drops duplicates, so equal sizes mean that no two languages share a folder.
    EXPECT_EQ(folders.size(), GameLanguages().size());
    // Locale names with an encoding or script suffix still find their option, and an unknown code
    // falls back to English.
    EXPECT_EQ(LanguageOptionFor("pt_BR.UTF-8").code, "pt-BR");
    EXPECT_EQ(LanguageOptionFor("zh-Hans").code, "zh");
    EXPECT_EQ(LanguageOptionFor("xx").code, "en");
}

// Relabelling by the old tables' texts: exact captions, "lbl_" captions leading a composed text,
// and nothing else.
TEST(LanguageRelabel, ReplacesCaptionsAndComposedLeadsOnly) {
    eng::Engine engine;
    eng::GameObject* root = engine.scene().CreateObject("Canvas");
    auto label = [&](const char* text) {
        auto* t = engine.scene().CreateObject("l", &root->transform())->AddComponent<eng::UiText>();
        t->text = text;
        return t;
    };
    eng::UiText* play = label("PLAY");
    eng::UiText* day = label("Day 3");
    eng::UiText* progress = label("Progress: 2/5");
    eng::UiText* name = label("Gyro Player");
    eng::UiText* daily = label("Daylight");
    // The two tables are matched by key: "ui:lbl_day" turns the lead "Day" into "Dia" and leaves
    // the rest of the label alone.
    const LanguageSwitch::Texts before = {{"ui:HOME_PLAY", "PLAY"}, {"ui:lbl_day", "Day"}, {"ui:lbl_complete", "Progress"}};
    const LanguageSwitch::Texts after = {{"ui:HOME_PLAY", "JOGAR"}, {"ui:lbl_day", "Dia"}, {"ui:lbl_complete", "Progresso"}};
    // The three are "PLAY", "Day 3" and "Progress: 2/5". "Daylight" also begins with "Day", but a
    // letter follows, so a plain prefix match would wrongly change it.
    EXPECT_EQ(LanguageSwitch::Relabel(before, after), 3);
    EXPECT_EQ(play->text, "JOGAR");
    EXPECT_EQ(day->text, "Dia 3");
    EXPECT_EQ(progress->text, "Progresso: 2/5");
    EXPECT_EQ(name->text, "Gyro Player");
    EXPECT_EQ(daily->text, "Daylight");
}

}  // namespace
