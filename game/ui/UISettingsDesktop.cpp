/*
 * Binds two volume sliders and a fullscreen button to the player's profile. Input goes from a
 * widget to a ProfileProperties setter, and Refresh carries the stored values the other way when
 * the component is enabled and after a mode change. FollowWindowMode puts a callback on the
 * window-mode service, so a switch made elsewhere reaches both the profile and the button, and
 * OnDestroy clears that callback.
 */
#include "game/ui/UISettingsDesktop.h"

#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "game/battle/AudioManager.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/ProfileProperties.h"
#include "game/ui/UIButtons.h"

void UISettingsDesktop::Start() {
    // Dragging sets the level at once; the release (or a key step) stores it.
    auto wire = [](eng::UiSlider* slider, void (ProfileProperties::*set)(float, bool)) {
        if (!slider) return;
        slider->onValueChanged.AddListener([set](float v) {
            if (ProfileProperties* gm = ProfileProperties::Instance()) (gm->*set)(v, false);
        });
        slider->onValueCommitted.AddListener([set](float v) {
            if (ProfileProperties* gm = ProfileProperties::Instance()) (gm->*set)(v, true);
        });
    };
    wire(sfxVolume, &ProfileProperties::SetSfxVolume);
    wire(bgmVolume, &ProfileProperties::SetMusicVolume);
    if (sfxVolume)  // the new level, heard
        sfxVolume->onValueCommitted.AddListener([](float) {
            if (AudioManager* audio = AudioManager::Instance()) audio->PLaySfx(AudioManager::SFX_CLIP::BUTTON_YES);
        });
    UIButtons::Wire(fullscreen, this, &UISettingsDesktop::Fullscreen);
}

void UISettingsDesktop::FollowWindowMode() {
    // F11 switches the window too, from any screen: the stored mode and the switch follow it.
    auto* mode = eng::GetService<eng::WindowMode>();
    if (!mode) return;
    // The callback sits in a service outside this component, so it goes through a Ref: if Get
    // returns null the redraw is skipped, while the profile has already been updated.
    eng::Ref<UISettingsDesktop> self(this);
    mode->onChanged = [self](bool on) {
        ProfileProperties* gm = ProfileProperties::Instance();
        // Stores only a real difference: when profile and window both say true, just the button is
        // redrawn.
        if (gm && gm->IsFullscreen() != on) gm->SetIsFullscreen(on);
        if (UISettingsDesktop* s = self.Get()) s->Refresh();
    };
}

void UISettingsDesktop::OnDestroy() {
    if (auto* mode = eng::GetService<eng::WindowMode>()) mode->onChanged = nullptr;
}

void UISettingsDesktop::OnEnable() { Refresh(); }

void UISettingsDesktop::Refresh() {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return;
    if (sfxVolume) sfxVolume->SetValue(gm->SfxVolume(), false);
    if (bgmVolume) bgmVolume->SetValue(gm->MusicVolume(), false);
    if (fullscreen)
        if (auto* image = dynamic_cast<eng::UiImage*>(fullscreen->graphic()))
            image->sprite = gm->IsFullscreen() ? fullscreenOn : fullscreenOff;
}

void UISettingsDesktop::Fullscreen() {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return;
    UIButtons::Feedback();
    gm->SetIsFullscreen(!gm->IsFullscreen());
    // The image is read back from the profile rather than assumed from the click, so it shows the
    // mode that the setter left stored.
    Refresh();
}
