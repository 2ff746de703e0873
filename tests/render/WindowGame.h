#pragma once
// The real game in a hidden window, driven through the window system's event queue: events are
// pushed into SDL, and each frame runs as the window app runs it (the window's events first).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>

#include "tests/render/HiddenWindow.h"
#include "engine/app/WindowApp.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameSession.h"
#include "engine/ui/UiButton.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIHomePopups.h"
#include "game/ui/UIManager.h"

class WindowGame : public ::testing::Test {
protected:
    // A visible window (fullscreen needs one) wants a real display; the default is hidden.
    explicit WindowGame(bool visible = false) : visible_(visible) {}

    void SetUp() override {
        std::string why;
        if (!eng::WindowApp::VideoAvailable(&why, visible_))
            GTEST_SKIP() << "no display for rendered tests (" << why << ")";
        GameSessionOptions o;
        o.seed = 21;
        o.lang = "en";
        o.openWindow = HiddenWindowOpener(app);
        if (visible_)
            o.openWindow = [this](eng::Engine& e) {
                app = std::make_unique<eng::WindowApp>(e);
                return app->Open(eng::WindowOptions{});
            };
        game = std::make_unique<GameSession>(o);
        if (!game->windowOpened()) GTEST_SKIP() << "no OpenGL 3.3 context on this display";
    }
    void TearDown() override {
        app.reset();  // before the engine goes away
        game.reset();
    }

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
        return glm::ivec2(r.center() / PixelsPerPoint());
    }
    float PixelsPerPoint() {
        int w = 0, h = 0;
        SDL_GetWindowSize(app->window(), &w, &h);
        return static_cast<float>(app->renderer()->screenWidth()) / static_cast<float>(w);
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void Mouse(Uint32 type, glm::ivec2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(app->window());
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = at.x;
            e.motion.y = at.y;
        } else {
            e.button.windowID = SDL_GetWindowID(app->window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = at.x;
            e.button.y = at.y;
        }
        Push(e);
    }
    // A click: press and release on two frames.
    // The home screen up, with the first start's login popup read and closed by a click on OK.
    bool HomeWithoutPopup() {
        UIManager* ui = game->ui();
        if (!FramesUntil([&] { return ui->isInitDone() && ui->home && ui->home->activeInHierarchy(); }, 600))
            return false;
        UIHomePopups* popups = ui->uiHome->popups;
        if (!FramesUntil([&] { return popups->showing(); }, 300)) return false;
        Click(WindowPoint(popups->okButton));
        return !popups->showing();
    }
    void Click(glm::ivec2 at) {
        Mouse(SDL_MOUSEBUTTONDOWN, at);
        Frame();
        Mouse(SDL_MOUSEBUTTONUP, at);
        Frame();
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(app->window());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        Push(e);
    }

    void Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(app->window());
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        Push(e);
    }

    std::unique_ptr<eng::WindowApp> app;
    std::unique_ptr<GameSession> game;

private:
    bool visible_;
};
