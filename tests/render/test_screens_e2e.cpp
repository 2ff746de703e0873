// The real game in a (hidden) window: a click put into the window system's event queue at the
// Play button's place goes through the window's input, the UI system and the home screen into
// matchmaking and the fight; the frames show the screens' widgets where their layouts put them.
// With GYRO_TEST_SHOTS=DIR the frames are also written there.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "tests/render/HiddenWindow.h"
#include "engine/app/WindowApp.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "game/app/GameSession.h"
#include "game/core/GameManager.h"
#include "game/ui/UIGameplayMenu.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIHomePopups.h"
#include "game/ui/UIManager.h"

namespace {

using MENU_STATE = UIManager::MENU_STATE;

class ScreensEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!eng::WindowApp::VideoAvailable(&why)) GTEST_SKIP() << "no display for rendered tests (" << why << ")";
        GameSessionOptions o;
        o.seed = 21;
        o.lang = "en";
        o.openWindow = HiddenWindowOpener(app);
        game = std::make_unique<GameSession>(o);
        if (!game->windowOpened()) GTEST_SKIP() << "no OpenGL 3.3 context on this display";
    }
    void TearDown() override {
        app.reset();  // before the engine goes away
        game.reset();
    }

    // One frame as the window app runs it: the window's events first.
    void Frame() {
        app->PumpEvents();
        game->engine().RunFrame(1.0f / 30.0f);
    }
    bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            Frame();
            if (done()) return true;
        }
        return false;
    }
    // The centre of a widget in SDL window coordinates.
    glm::ivec2 WindowPoint(const eng::Component* widget) {
        const eng::UiRect r = widget->GetComponent<eng::RectTransform>()->ScreenRect();
        int w = 0, h = 0;
        SDL_GetWindowSize(app->window(), &w, &h);
        const float ppp = static_cast<float>(app->renderer()->screenWidth()) / static_cast<float>(w);
        return glm::ivec2(r.center() / ppp);
    }
    void Click(glm::ivec2 at) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = SDL_GetWindowID(app->window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = at.x;
            e.button.y = at.y;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            Frame();
        }
    }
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

    std::unique_ptr<eng::WindowApp> app;
    std::unique_ptr<GameSession> game;
};

}  // namespace

TEST_F(ScreensEndToEnd, AClickOnPlayInTheWindowLeadsThroughMatchmakingIntoTheFight) {
    UIManager* ui = UIManager::Instance();
    GameManager* gm = game->gm();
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
