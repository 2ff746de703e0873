#pragma once
// Rendered game tests open the real game in a hidden window and drive it through the window
// system's event queue: events pushed into SDL reach the game on the window app's next
// PumpEvents, as a player's would.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/app/WindowApp.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameSession.h"
#include "game/ui/UIManager.h"

// The window opener for GameSessionOptions::openWindow: a hidden 540 x 960 window kept in `app`,
// which the test must reset before the session (the engine) goes away.
inline std::function<bool(eng::Engine&)> HiddenWindowOpener(std::unique_ptr<eng::WindowApp>& app) {
    return [&app](eng::Engine& e) {
        app = std::make_unique<eng::WindowApp>(e);
        eng::WindowOptions w;
        w.visible = false;
        return app->Open(w);
    };
}

// The game of a rendered test: its seed, and the texts in English, which the tests read.
inline GameSessionOptions EnglishGame(uint64_t seed) {
    GameSessionOptions o;
    o.seed = seed;
    o.lang = "en";
    return o;
}

// The real game in a window (hidden unless asked), for a rendered test's fixture to derive from:
// started in SetUp, and closed window first, before the session (the engine) goes away.
struct GameInWindow {
    std::unique_ptr<eng::WindowApp> app;
    std::unique_ptr<GameSession> game;

    // Empty when the game runs in its window; else why it cannot here, for GTEST_SKIP.
    // A visible window (fullscreen needs one) wants a real display.
    std::string Start(GameSessionOptions o, bool visible = false) {
        std::string why;
        if (!eng::WindowApp::VideoAvailable(&why, visible)) return "no display for rendered tests (" + why + ")";
        o.openWindow = HiddenWindowOpener(app);
        if (visible)
            o.openWindow = [this](eng::Engine& e) {
                app = std::make_unique<eng::WindowApp>(e);
                return app->Open(eng::WindowOptions{});
            };
        game = std::make_unique<GameSession>(std::move(o));
        return game->windowOpened() ? "" : "no OpenGL 3.3 context on this display";
    }
    void Close() {
        app.reset();
        game.reset();
    }
    ~GameInWindow() { Close(); }

    // One frame as the window app runs it: the window's events first.
    void Frame() {
        app->PumpEvents();
        game->engine().RunFrame(1.0f / 30.0f);
    }
    // True as soon as `done` holds, checked before each of at most `maxFrames` frames and after.
    bool Until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // True once the start-up has ended on the home screen, within `maxFrames` frames.
    bool UntilHome(int maxFrames = 900) {
        UIManager* ui = game->ui();
        return Until([ui] { return ui->isInitDone() && ui->currentState == UIManager::MENU_STATE::HOME; }, maxFrames);
    }
};

// Starts the game in the fixture's GameInWindow, or skips the test with the reason.
#define GYRO_START_WINDOW_GAME_OR_SKIP(...) \
    if (const std::string why = Start(__VA_ARGS__); !why.empty()) GTEST_SKIP() << why

namespace window_events {

// Drawing pixels per window point (above 1 on a high-density display).
inline float PixelsPerPoint(eng::WindowApp& app) {
    int w = 0, h = 0;
    SDL_GetWindowSize(app.window(), &w, &h);
    return static_cast<float>(app.renderer()->screenWidth()) / static_cast<float>(w);
}
// A point in drawing pixels, in window coordinates.
inline glm::ivec2 PointOfPixels(eng::WindowApp& app, glm::vec2 pixels) {
    return glm::ivec2(pixels / PixelsPerPoint(app));
}
// The centre of a widget, in window coordinates.
inline glm::ivec2 PointOf(eng::WindowApp& app, const eng::Component* widget) {
    return PointOfPixels(app, widget->GetComponent<eng::RectTransform>()->ScreenRect().center());
}

inline void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// A left button press or release at `at`, or a move to it (with the button held, or not).
inline void Mouse(eng::WindowApp& app, Uint32 type, glm::ivec2 at, bool held = true) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(app.window());
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        e.motion.x = at.x;
        e.motion.y = at.y;
    } else {
        e.button.windowID = SDL_GetWindowID(app.window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
    }
    Push(e);
}

// A key going down or up, with the scancode a keyboard sends with it.
inline void Key(eng::WindowApp& app, Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(app.window());
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    Push(e);
}

// Typed text, as the keyboard's input method delivers it.
inline void Text(eng::WindowApp& app, const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(app.window());
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    Push(e);
}

}  // namespace window_events
