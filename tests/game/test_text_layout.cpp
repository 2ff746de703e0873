// Every screen and dialog in every language, portrait and landscape: each visible label's text
// lies inside its rectangle at no less than its minimum size, no two visible labels of one screen
// overlap, no label touches an icon, and no character falls back to the missing-glyph box.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/LocalFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/battle/MatchState.h"
#include "game/data/Language.h"
#include "game/LayoutSupport.h"
#include "game/progression/UIGyroList.h"
#include "game/progression/UIGyroMenu.h"
#include "game/progression/UIReward.h"
#include "game/FlowFixture.h"
#include "game/ui/UIGameplayMenu.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIHomePopups.h"
#include "game/ui/UILanguageRow.h"
#include "game/ui/UISettings.h"

using namespace flowtest;

namespace {

struct Size {
    const char* name;
    glm::ivec2 px;
};
const Size kSizes[] = {{"portrait", {540, 960}}, {"landscape", {1280, 720}}};

struct Param {
    std::string lang;
    Size size;
};

std::string ParamName(const testing::TestParamInfo<Param>& info) {
    std::string lang = info.param.lang;
    for (char& c : lang)
        if (c == '-') c = '_';
    return lang + "_" + info.param.size.name;
}

std::vector<Param> AllParams() {
    std::vector<Param> out;
    for (const auto& l : GameLanguages())
        for (const auto& s : kSizes) out.push_back({l.code, s});
    return out;
}

class TextLayout : public GameFixture, public testing::WithParamInterface<Param> {
protected:
    void SetUp() override {
        if (!eng::FontLibrary::Get().available()) GTEST_SKIP() << "no fonts";
        GameSessionOptions o;
        o.lang = GetParam().lang;
        o.headlessScreen = GetParam().size.px;
        Start(std::move(o));
    }

    // Lets the screen settle, then checks what is drawn; `where` names the screen in failures.
    void Check(const std::string& where) {
        RunSeconds(1.0);
        for (const std::string& problem : layoutcheck::Problems(engine())) ADD_FAILURE() << where << ": " << problem;
    }
    void Open(MENU_STATE state, eng::GameObject* screen, const std::string& where) {
        ui().ChangeMenu(state);
        ASSERT_TRUE(RunUntil([&] { return Visible(screen); }, 5)) << where;
        Check(where);
    }
    // Home, once every closing dialog has finished (the leave dialog's hide answers No half a
    // second later, which goes home once more).
    void Home() {
        ui().ChangeMenu(MENU_STATE::HOME);
        ASSERT_TRUE(BackHome()) << "home";
        RunSeconds(1.5);
    }
};

TEST_P(TextLayout, EveryScreenFits) {
    // A first start: the login day it claimed is announced over home.
    UIHomePopups* popups = ui().uiHome->popups;
    ASSERT_NE(popups, nullptr);
    ASSERT_TRUE(RunUntil([&] { return popups->showing(); }, 10)) << "no login-day popup";
    Check("home, login-day popup");
    popups->Close();
    Check("home");

    Open(MENU_STATE::SETTINGS, ui().settings, "settings");
    UILanguageRow* languages = ui().settings->GetComponentInChildren<UILanguageRow>();
    ASSERT_NE(languages, nullptr);
    languages->ShowList();
    Check("settings, language list");
    languages->HideList();
    Home();

    Open(MENU_STATE::LEAVE, ui().leave, "leave");
    Home();

    // The shop on the equipped gyro (upgrade, free upgrade), then on one to buy.
    Open(MENU_STATE::GYROMENU, ui().gyroMenu, "shop");
    UIGyroMenu& shop = *ui().uiGyroMenu;
    ASSERT_GE(shop.listOrder.size(), 2u);
    shop.ChangeSelectedGyro(shop.listGyro[shop.listOrder[1]].Get());
    Check("shop, a gyro to buy");
    Home();

    Open(MENU_STATE::REWARD, ui().rewards, "rewards, achievements");
    using Tab = UIReward::RewardsMenuTab;
    ui().uiRewards->ChangeTab(Tab::DAILY_QUEST);
    Check("rewards, daily quests");
    ui().uiRewards->ChangeTab(Tab::DAILY_LOGIN);
    Check("rewards, daily login");
    Home();

    ui().uiHome->buttonPlay->Click();
    ASSERT_TRUE(RunUntil([&] { return Visible(ui().matchmaking) && MatchState::Instance()->joinedParticipant >= 3; }, 20));
    Check("matchmaking");
    ASSERT_TRUE(RunUntil([&] { return ui().currentState == MENU_STATE::GAMEPLAY && MatchState::Instance()->isGameplay; }, 30));
    RunSeconds(3.0);
    Check("gameplay");
    ui().uiGameplay->pauseButton->Click();
    ASSERT_TRUE(RunUntil([&] { return Visible(ui().pause); }, 5));
    Check("pause");
    ui().ChangeMenu(MENU_STATE::GAMEPLAY);
    RunSeconds(1.0);
    KnockOutPlayer();
    ASSERT_TRUE(RunUntil([&] { return Visible(ui().uiResult->skipButton); }, 5));
    Check("result, knocked out");
    ui().uiResult->skipButton->Click();
    WaitForEndOfMatch();
    Check("result, end of the match");
    Open(MENU_STATE::RATEUS, ui().rateUs, "rate us");
    ui().HideRateUs();
    eng::UiButton* leave = ui().uiResult->noThanksButton;
    ASSERT_TRUE(RunUntil([&] { return Visible(leave) && leave->IsInteractable(); }, 10));
    leave->Click();
    ASSERT_TRUE(BackHome()) << "home after the match";

    // The level-up moments with the most lines: a new arena with more opponents (level 6), a new
    // arena at a boss level (30). The ones in between are closed as they come.
    SetProgress(30, 0);
    for (int level : {6, 30}) {
        const std::string headline = UIHomePopups::LevelUpMoment(level).headline;
        ASSERT_TRUE(RunUntil(
            [&] {
                if (popups->showing() && popups->labelHeadline->text != headline) popups->Close();
                return popups->showing() && popups->labelHeadline->text == headline;
            },
            10))
            << "no popup for level " << level;
        Check(fmt::format("home, level {} popup", level));
    }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, TextLayout, testing::ValuesIn(AllParams()), ParamName);

// The check itself: the shipped data with one caption made far too long for its button fails it,
// naming the button.
class TextLayoutCheck : public GameFixture {};

TEST_F(TextLayoutCheck, FailsOnACaptionTooLongForItsButton) {
    if (!eng::FontLibrary::Get().available()) GTEST_SKIP() << "no fonts";
    TempDir data;
    std::filesystem::copy(GYRO_DEFAULT_DATA_DIR, data.path, std::filesystem::copy_options::recursive);
    const auto uis = data.path / "DB" / "uis.json";
    auto table = nlohmann::json::parse(eng::ReadFileSync(uis.string()).text);
    for (auto& row : table["c"])
        if (row["n"] == "SHOP_EQUIPPED")
            row["co"] = "Equipped and ready for the very next battle in the arena, spinning at full power";
    std::ofstream(uis) << table.dump();

    GameSessionOptions o;
    o.dataDir = data.path.string();
    Start(std::move(o));
    ui().ChangeMenu(MENU_STATE::GYROMENU);
    ASSERT_TRUE(RunUntil([&] { return Visible(ui().gyroMenu); }, 5));
    RunSeconds(1.0);
    const std::vector<std::string> problems = layoutcheck::Problems(engine());
    const bool named = std::any_of(problems.begin(), problems.end(), [](const std::string& p) {
        return p.find("uquipped/Face/Caption") != std::string::npos && p.find("below its minimum") != std::string::npos;
    });
    EXPECT_TRUE(named) << testing::PrintToString(problems);
}

}  // namespace
