#include "game/ui/UIScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiButton.h"
#include "game/core/GameManagerCalls.h"

void UIScreen::OnClick(eng::UiButton* button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
}

void UIScreen::Feedback(AudioManager::SFX_CLIP clip) {
    GameManagerCalls::Vibrate(true);
    if (AudioManager* audio = AudioManager::Instance()) audio->PLaySfx(clip);
}

void UIScreen::SetActive(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void UIScreen::StartShow(eng::Sequence show) {
    if (!gameObject()->activeInHierarchy()) GameManagerCalls::StartSequence(std::move(show));
}

void UIScreen::StartHide(eng::Sequence hide) {
    if (gameObject()->activeInHierarchy()) GameManagerCalls::StartSequence(std::move(hide));
}
