// The yes/no dialogs' shared card and the leave dialog.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/content/ui/ResultTemplates.h"
#include "game/content/ui/TemplateNames.h"
#include "game/ui/UILeave.h"

ScreenStyle::Dialog ResultTemplates::BuildDialog(eng::Scene& scene, const DialogLook& look) {
    eng::GameObject* root = S::ScreenRoot(scene, look.name);
    S::Dialog d = S::YesNoDialog(root, S::Text(look.titleKey), S::Text(look.messageKey), S::Text(look.yesKey),
                                 S::Text(look.noKey), look.yesKind, look.noKind);
    // The dialogs' own show and hide, played by name; the card pops while the whole fades.
    S::AddShowHide(root, S::ShowClip(look.showState, 0.3f, "Card"),
                   S::HideClip(look.hideState, std::min(look.hideSeconds, 0.25f), "Card"));
    // The 350 inset is ten more than the depth at which AddDialogIcon's picture ends, 190 + 150 =
    // 340.
    d.message->GetComponent<eng::RectTransform>()->Stretch(60, 250, 60, 350);
    return d;
}

void ResultTemplates::AddDialogIcon(const S::Dialog& d, const eng::SpritePtr& sprite, glm::vec4 tint) {
    eng::UiImage* icon = S::Icon(d.card, "Icon", sprite, {150.0f, 150.0f}, tint);
    S::Place(icon, {0.5f, 1.0f}, {0.0f, -190.0f});
    icon->GetComponent<eng::RectTransform>()->pivot = {0.5f, 1.0f};
}

// The dialog must sit on the root that BuildDialog animated, because the animator is looked up on
// the dialog's own object. Exactly one of the two buttons becomes the navigation default.
eng::GameObject* ResultTemplates::WireDialog(const S::Dialog& d, UIYesNoDialog& dialog, bool yesIsDefault) {
    dialog.yesButton = d.yesButton;
    dialog.noButton = d.noButton;
    (yesIsDefault ? d.yesButton : d.noButton)->navigationDefault = true;
    dialog.animator = dialog.gameObject()->GetComponent<eng::Animator>();
    return dialog.gameObject();
}

eng::GameObject* ResultTemplates::BuildLeave(eng::Scene& scene) {
    S::Dialog d = BuildDialog(scene, {"Leave", "LEAVE_TITLE", "LEAVE_MESSAGE", "LEAVE_YES", "LEAVE_NO",
                                      S::ButtonKind::Danger, S::ButtonKind::Primary, "leavemenuShow",
                                      "leavemenuHide", 0.5f});
    AddDialogIcon(d, GameIcons::Make(GameIcon::Home, 160), S::kTextMuted);
    // The root is the card's parent, and UILeave goes there to share an object with the animator.
    eng::GameObject* root = d.card->transform().parent()->gameObject();
    // False makes No the default, so a confirm press without choosing first does not leave.
    return WireDialog(d, *root->AddComponent<UILeave>(), false);
}
