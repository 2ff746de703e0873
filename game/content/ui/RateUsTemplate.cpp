// The rate-us dialog: five stars, rate now or later.
#include "engine/core/Scene.h"
#include "engine/ui/UiImage.h"
#include "game/content/ui/ResultTemplates.h"
#include "game/content/ui/TemplateNames.h"
#include "game/ui/UIRateUs.h"

// The screen component goes on the dialog's root, the card's parent, before WireDialog gives it
// the buttons and animator. The keys start on No here.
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
        // Subtracting 2 centres the five stars: x runs -276, -138, 0, 138, 276. At 124 wide they
        // leave gaps of 14 and span 676 of the 700 units.
        S::Place(star, {0.5f, 0.5f}, {(static_cast<float>(i) - 2.0f) * 138.0f, 0.0f});
    }

    auto* rateUs = root->AddComponent<UIRateUs>();
    WireDialog(d, *rateUs, false);
    rateUs->storeUrl = StorePageUrl();
    return root;
}
