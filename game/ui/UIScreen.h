#pragma once
// What the game's screens share: buttons wired to a method of their screen (a press that comes
// after the screen is gone does nothing) and a button's feedback (a short vibration, then its
// click), both UIButtons' as every other UI component has them, and the show and hide sequences,
// which run on the game controller so that they go on while the screen itself is inactive.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/UiFwd.h"
#include "game/battle/AudioManager.h"
#include "game/ui/UIButtons.h"

class UIScreen : public eng::Component {
protected:
    // Calls `handler` on this screen at every click of `button` (none: nothing).
    template <class Screen>
    void Wire(eng::UiButton* button, void (Screen::*handler)()) {
        UIButtons::Wire(button, static_cast<Screen*>(this), handler);
    }
    static void OnClick(eng::UiButton* button, std::function<void()> action) {
        UIButtons::OnClick(button, std::move(action));
    }

    static void Feedback(AudioManager::SFX_CLIP clip = AudioManager::SFX_CLIP::BUTTON_YES) {
        UIButtons::Feedback(clip);
    }

    static void SetActive(eng::GameObject* go, bool on);
    template <class C>
    static void SetActive(C* widget, bool on) {
        if (widget) widget->gameObject()->SetActive(on);
    }

    // Hands `show` to the game controller unless the screen is up already; `hide` unless it is
    // down already.
    void StartShow(eng::Sequence show);
    void StartHide(eng::Sequence hide);
};
