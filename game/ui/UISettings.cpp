#include "game/ui/UISettings.h"

#include "engine/anim/Animator.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/battle/AudioManager.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/ProfileProperties.h"
#include "game/services/SDKController.h"
#include "game/ui/UIManager.h"

namespace {

void SetImage(eng::UiButton* button, const eng::SpritePtr& sprite) {
    if (!button) return;
    if (auto* image = dynamic_cast<eng::UiImage*>(button->graphic())) image->sprite = sprite;
}

void Click() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PLaySfx(AudioManager::SFX_CLIP::BUTTON_YES);
}

void Buzz() {
    GameManagerCalls::Vibrate(true);
}

}  // namespace

void UISettings::Start() {
    eng::Ref<UISettings> self(this);
    auto wire = [self](eng::UiButton* button, void (UISettings::*handler)()) {
        if (!button) return;
        button->onClick.AddListener([self, handler] {
            if (UISettings* s = self.Get()) (s->*handler)();
        });
    };
    wire(sfx, &UISettings::Sfx);
    wire(bgm, &UISettings::Bgm);
    wire(vibrate, &UISettings::Vibrate);
    wire(confirm, &UISettings::Confirm);
}

void UISettings::Show() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    // Back to the resting pose after an earlier "Exit".
    if (anim && anim->HasState("Idle")) anim->Play("Idle");
    Refresh();
}

void UISettings::Hide() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void UISettings::Refresh() {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return;
    SetImage(sfx, gm->IsSfxOn() ? sfxOn : sfxOff);
    SetImage(bgm, gm->IsBgmOn() ? bgmOn : bgmOff);
    SetImage(vibrate, gm->IsVibrateOn() ? vibrateOn : vibrateOff);
}

void UISettings::Close() {
    GameManagerCalls::StartSequence(_Close());
}

eng::Sequence UISettings::_Close() {
    if (anim) anim->Play("Exit");
    co_await eng::WaitSeconds{1.0};
    if (UIManager* ui = UIManager::Instance()) ui->ChangeMenu(UIManager::MENU_STATE::HOME, false, false);
}

void UISettings::Confirm() {
    Buzz();
    Click();
    Close();
}

// The order of each toggle's feedback makes switching on audible (sound) or felt (vibration),
// and switching off silent or still: the feedback honours the flag it follows.
void UISettings::Sfx() {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return;
    Buzz();
    const bool on = !gm->IsSfxOn();
    gm->SetIsSfxOn(on);
    SetImage(sfx, on ? sfxOn : sfxOff);
    Click();
    SDKController::SendAnalyticEvent("Sfx", "Sfx", on);
}

void UISettings::Bgm() {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return;
    Click();
    const bool on = !gm->IsBgmOn();
    gm->SetIsBgmOn(on);
    SetImage(bgm, on ? bgmOn : bgmOff);
    Buzz();
    SDKController::SendAnalyticEvent("Bgm", "Bgm", on);
}

void UISettings::Vibrate() {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return;
    Click();
    const bool on = !gm->IsVibrateOn();
    gm->SetIsVibrateOn(on);
    SetImage(vibrate, on ? vibrateOn : vibrateOff);
    Buzz();
    SDKController::SendAnalyticEvent("Vibrate", "Vibrate", on);
}
