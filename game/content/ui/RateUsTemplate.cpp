// The rate-us dialog: five stars, rate now or later.
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/content/ui/ResultTemplates.h"
#include "game/ui/UIRateUs.h"

using S = ScreenStyle;

eng::GameObject* ResultTemplates::BuildRateUs(eng::Scene& scene) {
    S::Dialog d = BuildDialog(scene, {"RateUs", "RATEUS_TITLE", "RATEUS_MESSAGE", "RATEUS_YES", "RATEUS_NO",
                                      S::ButtonKind::Primary, S::ButtonKind::Neutral, "rateusShow", "rateusHide",
                                      0.5f});
    eng::GameObject* root = d.card->transform().parent()->gameObject();
    eng::RectTransform* stars = S::Node(d.card, "Stars");
    S::Place(stars, {0.5f, 1.0f}, {0.0f, -200.0f}, {700.0f, 130.0f});
    stars->pivot = {0.5f, 1.0f};
    for (int i = 0; i < 5; ++i) {
        eng::UiImage* star = S::Icon(stars->gameObject(), "Star" + std::to_string(i + 1), eng::SpriteFactory::Star(128),
                                     {124.0f, 124.0f}, S::kGold);
        S::Place(star, {0.5f, 0.5f}, {(static_cast<float>(i) - 2.0f) * 138.0f, 0.0f});
    }
    d.message->GetComponent<eng::RectTransform>()->Stretch(60, 250, 60, 350);

    auto* rateUs = root->AddComponent<UIRateUs>();
    rateUs->yesButton = d.yesButton;
    rateUs->noButton = d.noButton;
    d.noButton->navigationDefault = true;
    rateUs->animator = root->GetComponent<eng::Animator>();
    rateUs->storeUrl = StorePageUrl();
    return root;
}
