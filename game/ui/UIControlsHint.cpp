/*
 * Shows a steering hint during a fight and takes it away again, driven from Update. While the
 * panel is off, Update waits for a running fight and a profile without the shown flag; while it is
 * on, two timers count towards dismissal, and leaving the fight hides it at once.
 */
#include "game/ui/UIControlsHint.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiText.h"
#include "game/battle/MatchState.h"
#include "game/data/ProfileProperties.h"
#include "game/ui/ScreenStyle.h"
#include "game/ui/UIManager.h"

bool UIControlsHint::showing() const { return panel && panel->activeInHierarchy(); }

void UIControlsHint::OnDisable() {
    if (panel) panel->SetActive(false);
}

void UIControlsHint::ShowText() {
    auto* input = eng::GetService<eng::Input>();
    const bool pad = input && input->lastDevice() == eng::Input::Device::Gamepad;
    if (label) label->text = ScreenStyle::Text(pad ? "HINT_CONTROLS_PAD" : "HINT_CONTROLS");
}

void UIControlsHint::Update() {
    ProfileProperties* gm = ProfileProperties::Instance();
    MatchState* match = MatchState::Instance();
    UIManager* ui = UIManager::Instance();
    if (!gm || !match || !ui || !panel) return;
    // In the fight, once the matchmaking screen has gone.
    const bool fighting = match->isGameplay && ui->currentState == UIManager::MENU_STATE::GAMEPLAY &&
                          !(ui->matchmaking && ui->matchmaking->activeInHierarchy());
    if (!panel->activeSelf()) {
        if (!fighting || gm->IsControlsHintShown()) return;
        // Marked before the panel appears, so a hint cut short by a pause does not come back.
        gm->SetIsControlsHintShown(true);
        shown_ = steered_ = 0.0f;
        panel->SetActive(true);
    }
    if (!fighting) {  // paused, knocked out, over: the hint has done its part
        panel->SetActive(false);
        return;
    }
    ShowText();  // for the input used last, also when it changes
    const float dt = eng::Engine::Get().time().unscaledDeltaTime;
    shown_ += dt;
    // Steering time adds up over separate pushes: with the default 1.5 s, three pushes of about
    // 0.5 s beyond the 0.3 threshold dismiss the hint.
    if (auto* input = eng::GetService<eng::Input>();
        input && std::hypot(input->GetAxis("Horizontal"), input->GetAxis("Vertical")) > 0.3f)
        steered_ += dt;
    if (shown_ >= showSeconds || steered_ >= steerSeconds) panel->SetActive(false);
}
