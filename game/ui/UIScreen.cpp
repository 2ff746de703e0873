/*
 * Switches objects on or off, ignoring null, and starts a show sequence only while the screen is
 * inactive in the hierarchy, a hide sequence only while active.
 */
#include "game/ui/UIScreen.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManagerCalls.h"

void UIScreen::SetActive(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void UIScreen::StartShow(eng::Sequence show) {
    if (!gameObject()->activeInHierarchy()) GameManagerCalls::StartSequence(std::move(show));
}

void UIScreen::StartHide(eng::Sequence hide) {
    if (gameObject()->activeInHierarchy()) GameManagerCalls::StartSequence(std::move(hide));
}
