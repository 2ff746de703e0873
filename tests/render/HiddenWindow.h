#pragma once
// Rendered game tests open the real game in a hidden window.
#include <functional>
#include <memory>

#include "engine/app/WindowApp.h"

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
