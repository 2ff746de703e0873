/*
 * Runs the show and hide flow shared by the yes/no dialogs, and the leave dialog built on it.
 * Button presses pass through IsAnswerable before they reach the subclass's Yes or No. The
 * subclass supplies the animation states and the wait through look(), and can add work in
 * OnActivated and AfterHidden.
 */
#include "game/ui/UILeave.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiButton.h"
#include "game/battle/AudioManager.h"
#include "game/core/GameManagerCalls.h"
#include "game/ui/UIButtons.h"
#include "game/ui/UIManager.h"

// ---- The yes/no dialogs -----------------------------------------------------------------------

void UIYesNoDialog::Start() {
    UIButtons::Wire(yesButton, this, &UIYesNoDialog::PressYes);
    UIButtons::Wire(noButton, this, &UIYesNoDialog::PressNo);
}

void UIYesNoDialog::PressYes() {
    if (IsAnswerable()) Yes();
}

void UIYesNoDialog::PressNo() {
    if (IsAnswerable()) No();
}

bool UIYesNoDialog::IsAnswerable() const {
    return gameObject()->activeInHierarchy() && !hideSequence_.IsRunning();
}

void UIYesNoDialog::Show() {
    if (gameObject()->activeInHierarchy()) return;
    showSequence_ = GameManagerCalls::StartSequence(_Show());
}

eng::Sequence UIYesNoDialog::_Show() {
    if (animator) animator->Play(look().showState);
    co_await eng::NextFixedStep{};
    // Show can be called twice before the fixed step, as the dialog is not active yet, and then
    // two sequences arrive here. This test lets the first one activate it and keeps OnActivated
    // from running again.
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
        OnActivated();
    }
}

void UIYesNoDialog::Hide() {
    if (!gameObject()->activeInHierarchy()) return;
    hideSequence_ = GameManagerCalls::StartSequence(_Hide());
}

eng::Sequence UIYesNoDialog::_Hide() {
    const Look l = look();
    if (animator) animator->Play(l.hideState);
    co_await eng::WaitSeconds{l.hideSeconds};
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
    // Comes after the deactivation, so a Hide called from an override returns at once instead of
    // starting a second hide.
    AfterHidden();
}

// ---- Leave ------------------------------------------------------------------------------------

void UILeave::Yes() {
    UIButtons::Feedback(AudioManager::SFX_CLIP::BUTTON_YES);
    // The profile setters saved every change as it was made; nothing is left to write.
    if (eng::Engine* engine = eng::Engine::Current()) engine->RequestQuit();
}

void UILeave::No() {
    UIButtons::Feedback(AudioManager::SFX_CLIP::BUTTON_NO);
    // Only asks for the HOME state; it does not deactivate the dialog itself.
    if (UIManager* ui = UIManager::Instance()) ui->ChangeMenu(UIManager::MENU_STATE::HOME, false, false);
}
