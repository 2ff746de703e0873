#pragma once
// Rendered game tests open the real game in a hidden window and drive it through the window
// system's event queue: events pushed into SDL reach the game on the window app's next
// PumpEvents, as a player's would.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/app/WindowApp.h"
#include "engine/render/GLRenderer.h"
#include "engine/ui/RectTransform.h"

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
