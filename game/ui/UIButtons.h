#pragma once
// The game's buttons: wired to a method of the component that owns them (a press that comes
// after the component is gone does nothing), and their feedback (a short vibration, then the
// click). Screens reach these through UIScreen.
#include <functional>

#include "engine/core/Object.h"
#include "engine/ui/UiFwd.h"
#include "game/battle/AudioManager.h"

namespace UIButtons {

// Runs `action` at every click of `button` (none: nothing).
void OnClick(eng::UiButton* button, std::function<void()> action);

// Calls `handler` on `owner` at every click of `button` (none: nothing).
template <class C>
void Wire(eng::UiButton* button, C* owner, void (C::*handler)()) {
    eng::Ref<C> self(owner);
    OnClick(button, [self, handler] {
        if (C* o = self.Get()) (o->*handler)();
    });
}

void Feedback(AudioManager::SFX_CLIP clip = AudioManager::SFX_CLIP::BUTTON_YES);

}  // namespace UIButtons
