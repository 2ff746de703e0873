// The result screen (both forms), the settings, pause, leave and rate-us dialogs and the loading
// screen, rendered: the whole game started under a hidden 540 x 960 window, each
// screen reached the way the game reaches it, its main button checked at the place the layout
// puts it, and the frame written to GYRO_SCREEN_SHOT_DIR (default /tmp) as gyro_screen_<name>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "tests/render/WindowSupport.h"
#include "engine/app/WindowApp.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/battle/Gyro.h"
#include "game/app/GameSession.h"
#include "game/core/GameManager.h"
#include "game/ui/ScreenStyle.h"
#include "game/ui/UILeave.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIRateUs.h"
#include "game/ui/UIResult.h"
#include "game/ui/UISettings.h"
#include "tests/render/PixelSupport.h"

namespace {

using MENU = UIManager::MENU_STATE;
using rendertest::Px;

struct Screen {
    const char* name;
    // Reaches the screen; returns the button whose face is checked and its face colour.
    std::function<eng::UiButton*(GameManager&, UIManager&, glm::vec4& face)> reach;
};

// A dialog opened by switching the menu to it; `button` picks the button whose face is checked.
Screen Dialog(const char* name, MENU menu, std::function<eng::UiButton*(UIManager&)> button, const glm::vec4& face) {
    return {name, [menu, button, colour = &face](GameManager&, UIManager& ui, glm::vec4& f) {
                ui.ChangeMenu(menu);
                f = *colour;
                return button(ui);
            }};
}

class DialogRender : public ::testing::TestWithParam<Screen>, protected GameInWindow {
protected:
    void SetUp() override {
        GYRO_START_WINDOW_GAME_OR_SKIP(EnglishGame(3));
    }
    void TearDown() override { Close(); }

    eng::Engine& engine() { return game->engine(); }
    GameManager* gm() const { return game->gm(); }
};

// A match fought to its end-of-match screen with the player the winner (or, for the mid-match
// form, knocked out first).
void Fight(GameManager& gm, bool win) {
    eng::Engine& e = eng::Engine::Get();
    gm.SetLevelPlayer(6);
    gm.SpawnRandomizeGyro();
    ASSERT_TRUE(e.RunUntil([&] { return gm.isGameplay; }, 30 * 30));
    Gyro* player = gm.GetGyroByType(GyroType::Player);
    std::vector<Gyro*> rivals;
    for (auto& g : gm.gyroParticipants)
        if (g && g.Get() != player) rivals.push_back(g.Get());
    ASSERT_GE(rivals.size(), 3u);
    if (win) {
        for (size_t i = 0; i < rivals.size(); ++i) {
            rivals[i]->lastHitGyro = player;
            rivals[i]->Death();
        }
    } else {
        player->lastHitGyro = rivals.front();
        player->Death();
    }
}

TEST_P(DialogRender, TheScreenShowsItsLayout) {
    const Screen& screen = GetParam();
    const bool loading = std::string(screen.name) == "loading";
    if (loading) {
        engine().RunFrames(6);  // part of the way through the start-up
    } else {
        ASSERT_TRUE(game->RunUntilHome());
    }
    UIManager* ui = UIManager::Instance();
    glm::vec4 face(0.0f);
    eng::UiButton* button = screen.reach(*gm(), *ui, face);
    engine().RunFrames(loading ? 1 : 45);  // the show animations have ended

    eng::ImagePtr frame = app->renderer()->CaptureFrame();
    ASSERT_TRUE(frame);
    const char* dir = std::getenv("GYRO_SCREEN_SHOT_DIR");
    const std::string path = std::string(dir ? dir : "/tmp") + "/gyro_screen_" + screen.name + ".png";
    EXPECT_TRUE(app->renderer()->Screenshot(path)) << path;
    EXPECT_GT(rendertest::DistinctColours(*frame, 5), 40) << "a drawn screen, not a flat frame";
    if (!button) return;
    ASSERT_TRUE(button->gameObject()->activeInHierarchy());
    // The button's face (below its shine, beside its caption) shows the face colour.
    const eng::UiRect r = button->GetComponent<eng::RectTransform>()->ScreenRect();
    const int x = static_cast<int>(r.min.x + r.width() * 0.08f);
    const int y = static_cast<int>(r.min.y + r.height() * 0.62f);
    const glm::ivec4 got = Px(*frame, x, y);
    const glm::ivec4 want = glm::ivec4(glm::round(face * 255.0f));
    EXPECT_NEAR(got.r, want.r, 14) << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 14);
    EXPECT_NEAR(got.b, want.b, 14);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DialogRender,
    ::testing::Values(
        Screen{"result",
               [](GameManager& gm, UIManager& ui, glm::vec4& face) -> eng::UiButton* {
                   Fight(gm, true);
                   eng::Engine::Get().RunUntil([&] { return ui.uiResult->isEndGameForm(); }, 300);
                   eng::Engine::Get().RunFrames(60);  // the XP bar fills
                   face = ScreenStyle::kAccent;
                   return ui.uiResult->retryButton;
               }},
        Screen{"result_midmatch",
               [](GameManager& gm, UIManager& ui, glm::vec4& face) -> eng::UiButton* {
                   Fight(gm, false);
                   eng::Engine::Get().RunFrames(3);
                   face = ScreenStyle::kPrimary;
                   return ui.uiResult->skipButton;
               }},
        Dialog("settings", MENU::SETTINGS, [](UIManager& ui) { return ui.uiSettings->confirm; }, ScreenStyle::kPrimary),
        Screen{"pause",
               [](GameManager& gm, UIManager& ui, glm::vec4& face) -> eng::UiButton* {
                   gm.SetLevelPlayer(6);
                   gm.SpawnRandomizeGyro();
                   eng::Engine::Get().RunUntil([&] { return gm.isGameplay; }, 30 * 30);
                   eng::Engine::Get().RunFrames(30);
                   ui.ChangeMenu(MENU::PAUSE);
                   face = ScreenStyle::kPositive;
                   return ui.uiPause->yesButton;
               }},
        Dialog("leave", MENU::LEAVE, [](UIManager& ui) { return ui.uiLeave->noButton; }, ScreenStyle::kPrimary),
        Dialog("rateus", MENU::RATEUS, [](UIManager& ui) { return ui.uiRateUs->yesButton; }, ScreenStyle::kPrimary),
        Screen{"loading", [](GameManager&, UIManager&, glm::vec4&) -> eng::UiButton* { return nullptr; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
