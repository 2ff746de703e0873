// The in-game banner: a card that drops in, under the screen's header (near the bottom in a
// match), with one of two faces, a completed daily quest or a completed achievement.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/content/ui/RowsTemplates.h"
#include "game/content/ui/TemplateNames.h"
#include "game/progression/InGameNotification.h"

namespace {

constexpr float kTopY = 0.0f;  // the banner's resting place: its top at the slot

GameObject* Face(GameObject* banner, const char* name, GameIcon icon, vec4 color, const char* key) {
    RectTransform* r = S::Fill(banner, name);
    GameObject* go = r->gameObject();
    eng::UiImage* disc = S::Icon(go, "Disc", eng::SpriteFactory::Circle(160, vec4(1.0f), 8.0f, S::kAccentLip), {150.0f, 150.0f},
                                 color);
    S::Place(disc, {0.0f, 0.5f}, {34.0f, 0.0f});
    eng::UiImage* glyph = S::Icon(disc->gameObject(), "Glyph", GameIcons::Make(icon, 128), {92.0f, 92.0f});
    S::Place(glyph, {0.5f, 0.5f}, {0.0f, 0.0f});
    eng::UiText* text = S::Label(go, "Text", S::Text(key), 48.0f, eng::TextAnchor::MiddleLeft);
    text->GetComponent<RectTransform>()->Stretch(214, 16, 30, 16);
    return go;
}

}  // namespace

GameObject* ProgressionTemplates::BuildInGameNotification(eng::Scene& scene) {
    GameObject* root = S::ScreenRoot(scene, "InGameNotification");
    auto* banner = root->AddComponent<InGameNotification>();
    // The slot is placed for each showing (InGameNotification::PlaceForScreen).
    RectTransform* slot = S::Node(root, "Slot");
    banner->slot = slot;
    eng::UiImage* card = S::Card(slot->gameObject(), "Banner");
    S::Place(card, {0.5f, 1.0f}, {0.0f, kTopY}, {1000.0f, 230.0f});
    GameObject* go = card->gameObject();
    banner->notifDailyQuest = Face(go, "notifDailyQuest", GameIcon::Star, S::kPositive, "NOTIF_DAILY_QUEST");
    banner->notifAchievement = Face(go, "notifAchievement", GameIcon::Trophy, S::kPrimary, "NOTIF_ACHIEVEMENT");
    banner->notifAchievement->SetActive(false);
    // The banner never stands in the way of a button or of a drag on the arena.
    std::vector<eng::UiGraphic*> graphics;
    go->GetComponentsInChildren(graphics, true);
    for (eng::UiGraphic* g : graphics) g->raycastTarget = false;

    // Drops in with a small bounce, stays, and rises away before the three seconds are up.
    auto clip = std::make_shared<eng::AnimationClip>("NotifShow", 3.0f);
    clip->Alpha("", {{0.0f, 0.0f}, {0.2f, 1.0f}, {2.6f, 1.0f}, {2.95f, 0.0f}});
    clip->Anchored("Slot/Banner", {{0.0f, glm::vec2(0.0f, 120.0f)},
                              {0.3f, glm::vec2(0.0f, kTopY - 14.0f), eng::Ease::OutQuad},
                              {0.45f, glm::vec2(0.0f, kTopY), eng::Ease::InOutQuad},
                              {2.6f, glm::vec2(0.0f, kTopY)},
                              {2.95f, glm::vec2(0.0f, 100.0f), eng::Ease::InQuad}});
    banner->anim = root->GetComponent<eng::Animator>();
    banner->anim->AddState(clip);
    return root;
}
