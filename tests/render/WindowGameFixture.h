#pragma once
// The real game in a hidden window, driven through the window system's event queue: events are
// pushed into SDL, and each frame runs as the window app runs it (the window's events first).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/ui/UiButton.h"
#include "game/app/GameSession.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIHomePopups.h"
#include "game/ui/UIManager.h"
#include "tests/render/WindowSupport.h"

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
    glm::ivec2 WindowPoint(const eng::Component* widget) { return window_events::PointOf(*app, widget); }
    float PixelsPerPoint() { return window_events::PixelsPerPoint(*app); }
    void Mouse(Uint32 type, glm::ivec2 at) { window_events::Mouse(*app, type, at); }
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
    // A click: press and release on two frames.
    void Click(glm::ivec2 at) {
        Mouse(SDL_MOUSEBUTTONDOWN, at);
        Frame();
        Mouse(SDL_MOUSEBUTTONUP, at);
        Frame();
    }
    void Key(Uint32 type, SDL_Keycode key) { window_events::Key(*app, type, key); }
    void Text(const char* utf8) { window_events::Text(*app, utf8); }

    std::unique_ptr<eng::WindowApp> app;
    std::unique_ptr<GameSession> game;

private:
    bool visible_;
};
