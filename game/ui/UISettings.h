#pragma once
// The settings dialog (menu state SETTINGS): three toggles stored in the profile (sound effects,
// music, vibration), each showing its state through its button's image, and a confirm button.
#include "engine/core/Sequence.h"
#include "engine/render/Image.h"
#include "engine/ui/UiFwd.h"
#include "game/ui/UIScreen.h"

class UISettings : public UIScreen {
public:
    // ---- Settings of the "Settings" template ----------------------------------------------
    eng::UiButton* sfx = nullptr;
    eng::UiButton* bgm = nullptr;
    eng::UiButton* vibrate = nullptr;
    eng::UiButton* confirm = nullptr;
    eng::SpritePtr sfxOff, sfxOn, bgmOff, bgmOn, vibrateOff, vibrateOn;
    eng::Animator* anim = nullptr;  // "Exit" when the dialog closes; "Idle" is its resting pose

    void Start() override;  // wires the four buttons

    void Show();     // activates the dialog (no animation) and refreshes the toggles
    void Hide();     // deactivates it (no animation)
    void Refresh();  // each toggle's image from its profile flag
    void Close();    // "Exit", then home one second later
    void Confirm();
    void Sfx();
    void Bgm();
    void Vibrate();

private:
    eng::Sequence _Close();
};
