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

// One toggle: flips its profile flag, shows it on the button and reports it. Its feedback honours
// the flag it follows: the sound toggle clicks after the flip (switching on is heard, off is
// silent), the others buzz after it (switching vibration on is felt, off is still).
struct Toggle {
    bool (ProfileProperties::*isOn)() const;
    void (ProfileProperties::*set)(bool);
    const char* event;  // the analytics event and its parameter
    bool clicksAfter;
};

void Flip(const Toggle& t, eng::UiButton* button, const eng::SpritePtr& onSprite, const eng::SpritePtr& offSprite) {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return;
    t.clicksAfter ? Buzz() : Click();
    const bool on = !(gm->*t.isOn)();
    (gm->*t.set)(on);
    SetImage(button, on ? onSprite : offSprite);
    t.clicksAfter ? Click() : Buzz();
    SDKController::SendAnalyticEvent(t.event, t.event, on);
}

}  // namespace

void UISettings::Start() {
    Wire(sfx, &UISettings::Sfx);
    Wire(bgm, &UISettings::Bgm);
    Wire(vibrate, &UISettings::Vibrate);
    Wire(confirm, &UISettings::Confirm);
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

void UISettings::Sfx() {
    Flip({&ProfileProperties::IsSfxOn, &ProfileProperties::SetIsSfxOn, "Sfx", true}, sfx, sfxOn, sfxOff);
}

void UISettings::Bgm() {
    Flip({&ProfileProperties::IsBgmOn, &ProfileProperties::SetIsBgmOn, "Bgm", false}, bgm, bgmOn, bgmOff);
}

void UISettings::Vibrate() {
    Flip({&ProfileProperties::IsVibrateOn, &ProfileProperties::SetIsVibrateOn, "Vibrate", false}, vibrate, vibrateOn,
         vibrateOff);
}
