// The real game in a (hidden) window: a click put into the window system's event queue at the
// Play button's place goes through the window's input, the UI system and the home screen into
// matchmaking and the fight; the frames show the screens' widgets where their layouts put them.
// With GYRO_TEST_SHOTS=DIR the frames are also written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/app/WindowApp.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "game/app/GameSession.h"
#include "game/battle/MatchState.h"
#include "game/ui/UIGameplayMenu.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIHomePopups.h"
#include "game/ui/UIManager.h"
#include "tests/render/WindowGameFixture.h"

namespace {

using MENU_STATE = UIManager::MENU_STATE;

class ScreensEndToEnd : public WindowGame {
protected:
    eng::ImagePtr Shot(const char* name) {
        if (const char* dir = std::getenv("GYRO_TEST_SHOTS"))
            app->renderer()->Screenshot(std::string(dir) + "/ScreensEndToEnd." + name + ".png");
        return app->renderer()->CaptureFrame();
    }
    // The pixel at a fraction of a widget's rectangle (window pixels, rows top to bottom).
    static glm::ivec3 PixelAt(const eng::Image& img, const eng::Component* widget, glm::vec2 fraction) {
        const eng::UiRect r = widget->GetComponent<eng::RectTransform>()->ScreenRect();
        const glm::vec2 at = r.min + r.size() * fraction;
        const uint8_t* p = img.At(static_cast<int>(at.x), static_cast<int>(at.y));
        return {p[0], p[1], p[2]};
    }
};

}  // namespace

TEST_F(ScreensEndToEnd, AClickOnPlayInTheWindowLeadsThroughMatchmakingIntoTheFight) {
    UIManager* ui = UIManager::Instance();
    MatchState* gm = MatchState::Instance();
    ASSERT_TRUE(FramesUntil([&] { return ui->isInitDone() && ui->home && ui->home->activeInHierarchy(); }, 600));
    // The first start's login popup lies over the home screen: read and closed first.
    UIHomePopups* popups = ui->uiHome->popups;
    ASSERT_TRUE(FramesUntil([&] { return popups->showing(); }, 300));
    Click(WindowPoint(popups->okButton));
    ASSERT_FALSE(popups->showing());
    for (int i = 0; i < 30; ++i) Frame();  // the show animation settles

    eng::UiButton* play = ui->uiHome->buttonPlay;
    const eng::ImagePtr home = Shot("home");
    ASSERT_TRUE(home);
    // The Play button's face, left of its glyph and caption, is the orange of the primary buttons.
    const glm::ivec3 face = PixelAt(*home, play, {0.05f, 0.45f});
    EXPECT_GT(face.r, 200);
    EXPECT_GT(face.r, face.b + 120);

    Click(WindowPoint(play));
    ASSERT_EQ(ui->currentState, MENU_STATE::HOME) << "Play changes the menu a second later";
    ASSERT_TRUE(FramesUntil([&] { return ui->currentState == MENU_STATE::MATCHMAKING; }, 45))
        << "the click did not reach the Play button";
    ASSERT_TRUE(FramesUntil([&] { return gm->joinedParticipant >= 2; }, 150));
    EXPECT_TRUE(ui->matchmaking->activeInHierarchy());
    EXPECT_FALSE(ui->home->activeInHierarchy());
    Shot("matchmaking");

    ASSERT_TRUE(FramesUntil([&] { return ui->currentState == MENU_STATE::GAMEPLAY && gm->isGameplay; }, 900));
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(ui->gameplay->activeInHierarchy());
    EXPECT_FALSE(ui->matchmaking->activeInHierarchy());
    const eng::ImagePtr fight = Shot("gameplay");
    ASSERT_TRUE(fight);
    // The pause button sits in the top right corner of the HUD, drawn over the arena.
    const eng::UiRect pause = ui->uiGameplay->pauseButton->GetComponent<eng::RectTransform>()->ScreenRect();
    EXPECT_GT(pause.min.x, fight->width * 0.7f);
    EXPECT_LT(pause.max.y, fight->height * 0.2f);

    // A click on it pauses the match.
    Click(WindowPoint(ui->uiGameplay->pauseButton));
    EXPECT_EQ(ui->currentState, MENU_STATE::PAUSE);
}
