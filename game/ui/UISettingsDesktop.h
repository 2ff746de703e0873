#pragma once
// The settings a desktop player expects beside the three switches of the settings dialog: music
// and sound volume sliders, fullscreen, and a line that shows the controls. Stored in the
// profile with the other settings and applied at once; it lives on the "Settings" template next
// to UISettings and shows the stored values whenever the dialog opens.
#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/ui/UiFwd.h"

class UISettingsDesktop : public eng::Component {
public:
    // ---- Settings of the "Settings" template ----------------------------------------------
    eng::UiSlider* sfxVolume = nullptr;
    eng::UiSlider* bgmVolume = nullptr;
    eng::UiButton* fullscreen = nullptr;
    eng::SpritePtr fullscreenOff, fullscreenOn;
    eng::UiText* labelControls = nullptr;

    void Start() override;     // wires the sliders and the switch
    // Stores the window's mode whenever it changes (F11 too); the screen manager's start-up calls it.
    void FollowWindowMode();
    void OnEnable() override;  // the stored values
    void OnDestroy() override;

    void Refresh();
    void Fullscreen();  // the switch
};
