// Controls as a desktop player meets them, through the window's event queue: steering keys held
// as a held joystick, a drag winning over keys; the name field taking every key of a fast typist;
// F11 there and back, the layout and the picture following in the same frame.
#include "tests/render/WindowGameFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/Gyro.h"
#include "game/battle/MatchState.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIManager.h"

namespace {

using MENU_STATE = UIManager::MENU_STATE;

class WindowControls : public WindowGame {
protected:
    // Play at its place on the home screen, then frames until the player's gyro takes orders.
    Gyro* PlayUntilPlayerSteers() {
        UIManager* ui = UIManager::Instance();
        MatchState* gm = MatchState::Instance();
        EXPECT_TRUE(HomeWithoutPopup());
        eng::UiButton* play = ui->uiHome->buttonPlay;
        EXPECT_TRUE(FramesUntil([&] { return play->IsInteractable(); }, 60));
        Click(WindowPoint(play));
        EXPECT_TRUE(FramesUntil([&] { return ui->currentState == MENU_STATE::GAMEPLAY && gm->isGameplay; }, 1200));
        Gyro* player = gm->GetGyroByType(GyroType::Player);
        if (!player) return nullptr;
        EXPECT_TRUE(FramesUntil([&] { return player->alreadyCollide; }, 300)) << "no control after the opening";
        return player;
    }
    // Frames until the gyro's last steering reading is (h, v), the gyro's own (negated) axes.
    bool SteersUntil(Gyro* g, float h, float v) {
        return FramesUntil([&] { return g->moveHorizontal == h && g->moveVertical == v; }, 90);
    }
};

}  // namespace

TEST_F(WindowControls, SteeringKeysActAsAHeldJoystickAndADragWinsOverThem) {
    Gyro* player = PlayUntilPlayerSteers();
    ASSERT_NE(player, nullptr);
    ASSERT_FALSE(HasFailure());
    eng::Rigidbody* body = player->GetComponent<eng::Rigidbody>();

    // Right held, no mouse button: the gyro steers and moves (screen right is world -x).
    Key(SDL_KEYDOWN, SDLK_RIGHT);
    ASSERT_TRUE(SteersUntil(player, -1.0f, 0.0f)) << "the key did not steer";
    ASSERT_TRUE(FramesUntil([&] { return !player->isCollide && body->velocity().x < -1.0f; }, 90));
    // W and Right together steer diagonally; released, the gyro goes on in the last direction.
    Key(SDL_KEYDOWN, SDLK_w);
    ASSERT_TRUE(SteersUntil(player, -1.0f, -1.0f));
    Key(SDL_KEYUP, SDLK_w);
    ASSERT_TRUE(SteersUntil(player, -1.0f, 0.0f));
    Key(SDL_KEYUP, SDLK_RIGHT);
    ASSERT_TRUE(FramesUntil([&] { return !player->isCollide && body->velocity().x < -1.0f; }, 90));
    EXPECT_EQ(player->moveHorizontal, -1.0f) << "it goes on to the right";
    EXPECT_EQ(player->moveVertical, 0.0f);

    // A drag to the left while Right is held: the drag wins.
    const glm::ivec2 from(270, 700);
    Key(SDL_KEYDOWN, SDLK_RIGHT);
    Mouse(SDL_MOUSEBUTTONDOWN, from);
    Frame();
    Mouse(SDL_MOUSEMOTION, from + glm::ivec2(-200, 0));
    ASSERT_TRUE(FramesUntil([&] { return player->moveHorizontal > 0.5f; }, 60)) << "the keys beat the drag";
    Mouse(SDL_MOUSEBUTTONUP, from + glm::ivec2(-200, 0));
    ASSERT_TRUE(SteersUntil(player, -1.0f, 0.0f)) << "the key steers again once the drag ends";
    Key(SDL_KEYUP, SDLK_RIGHT);
    Frame();
}

// Keys and text that arrive together between two frames (a fast typist, a pasting keyboard) are
// each taken, in the order they came.
TEST_F(WindowControls, TheNameFieldTakesEveryKeyAndTextOfAFrameInOrder) {
    UIManager* ui = UIManager::Instance();
    ASSERT_TRUE(HomeWithoutPopup());
    eng::UiInputField* field = ui->uiHome->labelPlayerName;
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return field->IsInteractable(); }, 60));
    Click(WindowPoint(field));
    ASSERT_TRUE(field->isFocused());
    const std::string name = field->text();
    ASSERT_GE(name.size(), 4u);

    for (int i = 0; i < 4; ++i) {  // four Backspaces, all before the next frame
        Key(SDL_KEYDOWN, SDLK_BACKSPACE);
        Key(SDL_KEYUP, SDLK_BACKSPACE);
    }
    Frame();
    EXPECT_EQ(field->text(), name.substr(0, name.size() - 4));

    Text("Zo\xC3\xA9");  // "Zoé"
    Key(SDL_KEYDOWN, SDLK_BACKSPACE);
    Key(SDL_KEYUP, SDLK_BACKSPACE);
    Text("e!");
    Key(SDL_KEYDOWN, SDLK_BACKSPACE);
    Key(SDL_KEYUP, SDLK_BACKSPACE);
    Frame();
    EXPECT_EQ(field->text(), name.substr(0, name.size() - 4) + "Zoe");

    Text("x");
    Key(SDL_KEYDOWN, SDLK_RETURN);
    Text("y");  // after Enter: no longer for the field
    Frame();
    Key(SDL_KEYUP, SDLK_RETURN);
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), name.substr(0, name.size() - 4) + "Zoex");
}

namespace {

class WindowFullscreen : public WindowGame {
protected:
    WindowFullscreen() : WindowGame(true) {}
    glm::ivec2 Drawable() {
        glm::ivec2 d(0);
        SDL_GL_GetDrawableSize(app->window(), &d.x, &d.y);
        return d;
    }
    // One frame after F11, as the window app runs it: the picture, the UI's screen and the home
    // screen's Play button all follow the window's new size in that very frame.
    void PressF11AndCheckTheFrame(const char* what) {
        SCOPED_TRACE(what);
        const uint64_t frame = game->engine().time().frameCount;
        Key(SDL_KEYDOWN, SDLK_F11);
        Key(SDL_KEYUP, SDLK_F11);
        ASSERT_TRUE(app->Step());
        EXPECT_EQ(game->engine().time().frameCount, frame + 1) << "no frame ran";
        const glm::ivec2 d = Drawable();
        EXPECT_EQ(glm::ivec2(app->renderer()->screenWidth(), app->renderer()->screenHeight()), d);
        EXPECT_EQ(eng::UiSystem::ScreenSize(), d);
        const eng::ImagePtr shot = app->renderer()->CaptureFrame();
        ASSERT_TRUE(shot);
        EXPECT_EQ(glm::ivec2(shot->width, shot->height), d);
        const eng::UiRect play = UIManager::Instance()->uiHome->buttonPlay->GetComponent<eng::RectTransform>()->ScreenRect();
        EXPECT_NEAR(play.center().x, d.x * 0.5f, 2.0f) << "the layout is not the new size's";
        EXPECT_LT(play.max.y, static_cast<float>(d.y));
    }
};

}  // namespace

TEST_F(WindowFullscreen, F11TwiceComesBackAtTheWindowSizeWithLayoutAndPictureFollowingEachFrame) {
    UIManager* ui = UIManager::Instance();
    ASSERT_TRUE(FramesUntil([&] { return ui->isInitDone() && ui->home && ui->home->activeInHierarchy(); }, 600));
    int w = 0, h = 0;
    SDL_GetWindowSize(app->window(), &w, &h);
    const glm::ivec2 windowed(w, h);

    PressF11AndCheckTheFrame("into fullscreen");
    EXPECT_TRUE(app->fullscreen());
    PressF11AndCheckTheFrame("back");
    EXPECT_FALSE(app->fullscreen());
    SDL_GetWindowSize(app->window(), &w, &h);
    EXPECT_EQ(glm::ivec2(w, h), windowed) << "not back at its own size";
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->Step());
    EXPECT_FALSE(app->suspended());
}
