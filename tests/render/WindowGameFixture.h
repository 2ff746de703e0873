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

class WindowGame : public ::testing::Test, protected GameInWindow {
protected:
    explicit WindowGame(bool visible = false) : visible_(visible) {}

    void SetUp() override {
        GYRO_START_WINDOW_GAME_OR_SKIP(EnglishGame(21), visible_);
    }
    void TearDown() override { Close(); }

    // True when `done` holds after one of at most `maxFrames` frames.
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

private:
    bool visible_;
};
