// The pause dialog: resume the match or quit it.
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/content/ui/ResultTemplates.h"
#include "game/ui/UIPause.h"

using S = ScreenStyle;

eng::GameObject* ResultTemplates::BuildPause(eng::Scene& scene) {
    S::Dialog d = BuildDialog(scene, {"Pause", "PAUSE_TITLE", "PAUSE_MESSAGE", "PAUSE_YES", "PAUSE_NO",
                                      S::ButtonKind::Positive, S::ButtonKind::Danger, "leavemenuShow",
                                      "leavemenuHide", 0.25f});
    eng::GameObject* root = d.card->transform().parent()->gameObject();
    eng::UiImage* icon = S::Icon(d.card, "Icon", GameIcons::Make(GameIcon::Pause, 160),
                                 {150.0f, 150.0f}, S::kAccent);
    S::Place(icon, {0.5f, 1.0f}, {0.0f, -190.0f});
    icon->GetComponent<eng::RectTransform>()->pivot = {0.5f, 1.0f};
    d.message->GetComponent<eng::RectTransform>()->Stretch(60, 250, 60, 350);

    auto* pause = root->AddComponent<UIPause>();
    pause->yesButton = d.yesButton;
    d.yesButton->navigationDefault = true;
    pause->noButton = d.noButton;
    pause->animator = root->GetComponent<eng::Animator>();
    return root;
}
