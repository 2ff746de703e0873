/*
 * Builds the loading screen in code and moves its two changing parts: a label cycled by a
 * sequence, and a bar filled in two stages. Work done before the screens load sets the bar
 * outright through ShowStartUpProgress. Once that stage is complete, the screens' shares are added
 * through AddFillAmount at a reduced scale, so both stages together end at 1. Enabling the screen
 * resets the bar and the scale, so progress reported before that is lost.
 */
#include "game/ui/UILoading.h"

#include <algorithm>
#include <chrono>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/data/DatabaseManager.h"
#include "game/ui/ScreenStyle.h"

void UILoading::OnEnable() {
    // Full scale until ShowStartUpProgress reports a finished stage: without one, additions
    // totalling 1.0 fill the empty bar.
    addScale_ = 1.0f;
    if (fillBar) fillBar->SetFillAmount(0.0f);
    StartSequence(_Text());
}

eng::Sequence UILoading::_Text() {
    // The sequence is this screen's own, so it ends when the screen is deactivated.
    static constexpr const char* kFrames[] = {"LOADING", "LOADING.", "LOADING..", "LOADING..."};
    // Tested once per round of four texts, so about every 0.8 s.
    while (gameObject()->activeInHierarchy()) {
        for (const char* text : kFrames) {
            if (labelLoading) labelLoading->SetText(text);
            co_await eng::WaitSeconds{0.2};
        }
    }
}

// After a finished start-up stage a value of 0.1 adds 0.1 * 0.7 = 0.07, so additions of 1.0 in all
// take the bar from 0.3 to 1.
void UILoading::AddFillAmount(float value) {
    if (!fillBar) return;
    // SetFillAmount keeps the fill within 0 and 1.
    fillBar->SetFillAmount(fillBar->fillAmount < 1.0f ? fillBar->fillAmount + value * addScale_ : 1.0f);
}

void UILoading::ShowStartUpProgress(float done) {
    if (!fillBar) return;
    done = std::clamp(done, 0.0f, 1.0f);
    // Sets the bar instead of adding to it, so repeated reports do not pile up: done = 0.5 gives
    // 0.15 however often it is sent.
    fillBar->SetFillAmount(kStartUpShare * done);
    addScale_ = done >= 1.0f ? 1.0f - kStartUpShare : 1.0f;
}

void UILoading::ShowTexts() {
    // Looked for, not asked for: Instance() would make an empty one before the tables are read.
    const auto* db = gameObject()->scene().FindObjectOfType<DatabaseManager>(true);
    // Missing or empty tables leave both labels as they are, so Create can call this early and a
    // later call can still fill them.
    if (!db || db->uis.Collections().empty()) return;
    if (labelTitle) labelTitle->SetText(ScreenStyle::Text("HOME_TITLE"));
    // A tip of the day (the game's random numbers are left to the game).
    const eng::Clock* clock = eng::GetService<eng::Clock>();
    const auto days = clock ? std::chrono::duration_cast<std::chrono::hours>(clock->Now().time_since_epoch()).count() / 24 : 0;
    // The second modulo keeps negative days in range: day 20003 gives 3 and tip 4, day -1 gives
    // -1, then 4, and tip 5. Without a clock, day 0 gives tip 1.
    const int tip = 1 + static_cast<int>(((days % 5) + 5) % 5);
    if (labelTip) labelTip->SetText(ScreenStyle::Text("LOADING_TIP_" + std::to_string(tip)));
}

float UILoading::fillAmount() const { return fillBar ? fillBar->fillAmount : 0.0f; }

// ---- Layout ---------------------------------------------------------------------------------

namespace {

// A stylised top seen from above: a gold rim, a blue disc and a bright hub.
void TopEmblem(eng::GameObject* parent, float size) {
    using S = ScreenStyle;
    eng::RectTransform* root = S::Node(parent, "Emblem");
    S::Place(root, {0.5f, 0.5f}, {0.0f, 260.0f}, {size, size});
    eng::GameObject* go = root->gameObject();
    // Added from the largest to the smallest, as later siblings draw in front: for size 420 the
    // glow is 525 wide, the disc 327.6 and the hub 100.8.
    S::Icon(go, "Glow", eng::SpriteFactory::Circle(256), {size * 1.25f, size * 1.25f}, S::Hex(0x3D7BFF, 0.18f));
    S::Icon(go, "Rim", eng::SpriteFactory::Circle(256, glm::vec4(1.0f), 10.0f, S::Hex(0xB88A00)), {size, size},
            S::kGold);
    S::Icon(go, "Disc", eng::SpriteFactory::Circle(256), {size * 0.78f, size * 0.78f}, S::kSecondary);
    S::Icon(go, "Ring", eng::SpriteFactory::Ring(256, 18.0f), {size * 0.56f, size * 0.56f}, S::Hex(0xFFFFFF, 0.55f));
    S::Icon(go, "Hub", eng::SpriteFactory::Circle(128, glm::vec4(1.0f), 6.0f, S::kPrimaryLip), {size * 0.24f, size * 0.24f},
            S::kPrimary);
}

}  // namespace

UILoading* UILoading::Create(eng::Transform& canvas) {
    using S = ScreenStyle;
    eng::Scene& scene = canvas.gameObject()->scene();
    // Awake and OnEnable wait until the screen is complete and its settings are set.
    scene.BeginConstruction();
    eng::GameObject* root = S::ScreenRoot(scene, "Loading");
    root->transform().SetParent(&canvas, false);

    eng::UiImage* sky = S::Flat(root, "Background", glm::vec4(1.0f));
    sky->sprite = eng::SpriteFactory::Gradient(8, 256, S::Hex(0x2A4FB8), S::Hex(0x070D2A));
    sky->GetComponent<eng::RectTransform>()->Stretch();
    TopEmblem(root, 420.0f);

    eng::UiText* title = S::Label(root, "Title", "", 150.0f);
    title->color = S::kAccent;
    S::Place(title, {0.5f, 0.5f}, {0.0f, -60.0f}, {1000.0f, 190.0f});

    eng::UiText* tipLabel = S::Label(root, "Tip", "", S::kSmallSize, eng::TextAnchor::MiddleCenter, S::kTextMuted,
                                     false);
    tipLabel->horizontalOverflow = eng::HorizontalWrap::Wrap;
    S::Place(tipLabel, {0.5f, 0.0f}, {0.0f, 420.0f}, {900.0f, 120.0f});

    S::Bar bar = S::ProgressBar(root, "Bar", {820.0f, 64.0f}, S::kAccent);
    S::Place(bar.track, {0.5f, 0.0f}, {0.0f, 300.0f});
    eng::UiText* label = S::Label(root, "labelLoading", "LOADING", S::kHeadingSize);
    S::Place(label, {0.5f, 0.0f}, {0.0f, 200.0f}, {820.0f, 90.0f});
    label->alignment = eng::TextAnchor::MiddleCenter;
    label->bestFit = false;

    auto* loading = root->AddComponent<UILoading>();
    // These must be set before EndConstruction, since OnEnable uses the label and the bar, and
    // before ShowTexts, which writes the title and the tip.
    loading->labelLoading = label;
    loading->fillBar = bar.fill;
    loading->labelTitle = title;
    loading->labelTip = tipLabel;
    loading->ShowTexts();
    // Relies on ScreenRoot having put an Animator on the root. The state name must match the one
    // UIManager::Init plays.
    loading->animator = root->GetComponent<eng::Animator>();
    loading->animator->AddState(S::HideClip("loadingHide", 0.5f));
    scene.EndConstruction();
    return loading;
}
