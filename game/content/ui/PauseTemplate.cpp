// The pause dialog: resume the match or quit it.
#include "engine/core/Scene.h"
#include "game/content/ui/ResultTemplates.h"
#include "game/content/ui/TemplateNames.h"
#include "game/ui/UIPause.h"

// BuildDialog hands back the card rather than the root, so the root is reached as the card's
// parent. The final `true` starts the keys on Yes, the positive button, and not on the red one.
eng::GameObject* ResultTemplates::BuildPause(eng::Scene& scene) {
    S::Dialog d = BuildDialog(scene, {"Pause", "PAUSE_TITLE", "PAUSE_MESSAGE", "PAUSE_YES", "PAUSE_NO",
                                      S::ButtonKind::Positive, S::ButtonKind::Danger, "leavemenuShow",
                                      "leavemenuHide", 0.25f});
    AddDialogIcon(d, GameIcons::Make(GameIcon::Pause, 160), S::kAccent);
    eng::GameObject* root = d.card->transform().parent()->gameObject();
    return WireDialog(d, *root->AddComponent<UIPause>(), true);
}
