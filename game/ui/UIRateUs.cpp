/*
 * Both answers give their feedback and hide the dialog through the screen manager; Yes hides it
 * before opening the store page and logs a warning if that fails.
 */
#include "game/ui/UIRateUs.h"

#include "engine/app/Platform.h"
#include "game/core/Tarvo.h"
#include "game/ui/UIButtons.h"
#include "game/ui/UIManager.h"

void UIRateUs::Yes() {
    UIButtons::Feedback(AudioManager::SFX_CLIP::BUTTON_YES);
    if (UIManager* ui = UIManager::Instance()) ui->HideRateUs();
    // OpenURL refuses anything but a web address.
    if (!eng::OpenURL(storeUrl)) Tarvo::LogWarning("UIRateUs: the store page could not be opened");
}

void UIRateUs::No() {
    UIButtons::Feedback(AudioManager::SFX_CLIP::BUTTON_NO);
    if (UIManager* ui = UIManager::Instance()) ui->HideRateUs();
}
