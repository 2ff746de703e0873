/*
 * Wires clicks to actions, skipping a null button, and answers a press with a vibration, then a
 * sound if an AudioManager exists.
 */
#include "game/ui/UIButtons.h"

#include "engine/ui/UiButton.h"
#include "game/core/GameManagerCalls.h"

namespace UIButtons {

void OnClick(eng::UiButton* button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
}

void Feedback(AudioManager::SFX_CLIP clip) {
    GameManagerCalls::Vibrate(true);
    if (AudioManager* audio = AudioManager::Instance()) audio->PLaySfx(clip);
}

}  // namespace UIButtons
