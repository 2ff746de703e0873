/*
 * Polls the settings store each frame and turns its save error into a banner. Two things drive it:
 * `armed_`, which lets one failure show one notice, and the time the banner appeared. Create
 * builds the banner under a root that stays active, and Update then shows and hides only the
 * banner.
 */
#include "game/ui/SaveNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/Tarvo.h"
#include "game/ui/ScreenStyle.h"

std::string SaveNotice::ShortReason(const std::string& error) {
    // Cuts after the last ": ", so "profile.json: cannot write: Disk full" becomes "Disk full".
    // Text without that separator is returned whole.
    const size_t colon = error.rfind(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
}

bool SaveNotice::visible() const { return banner && banner->activeSelf(); }

void SaveNotice::Update() {
    const auto* store = eng::GetService<eng::SettingsStore>();
    // A missing store counts as no error, so the notice stays hidden and armed.
    const auto error = store ? store->SaveError() : std::nullopt;
    if (!error) {
        armed_ = true;  // a save succeeded: the next failure is news again
        if (visible()) banner->SetActive(false);
        return;
    }
    if (armed_) {
        armed_ = false;
        ++timesShown_;
        // Unscaled time keeps the six seconds running while the game is paused.
        shownSince_ = eng::Time::unscaledTime();
        Tarvo::LogError("The profile could not be saved: " + *error);
        if (labelReason) labelReason->SetText(ShortReason(*error));
        if (banner) {
            banner->transform().SetAsLastSibling();
            banner->transform().parent()->SetAsLastSibling();  // over every screen opened since
            banner->SetActive(true);
        }
    } else if (visible() && eng::Time::unscaledTime() - shownSince_ >= kSeconds) {
        banner->SetActive(false);
    }
}

SaveNotice* SaveNotice::Create(eng::Transform& canvas) {
    using S = ScreenStyle;
    eng::Scene& scene = canvas.gameObject()->scene();
    scene.BeginConstruction();
    eng::RectTransform* root = S::Node(canvas.gameObject(), "SaveNotice");
    root->Stretch();
    eng::GameObject* go = root->gameObject();
    // The component sits on the root and not on the banner, so hiding the banner does not
    // deactivate the object whose Update has to show it again.
    auto* notice = go->AddComponent<SaveNotice>();

    eng::UiImage* card = S::Panel(go, "Banner", S::kDanger, S::kCornerRadius, 4.0f, S::kDangerLip);
    // Below the top bar and its in-game notifications, above the main buttons.
    S::Place(card, {0.5f, 0.0f}, {0.0f, 640.0f}, {960.0f, 190.0f});
    card->raycastTarget = false;  // a notice, not a control: taps reach what lies under it
    eng::GameObject* banner = card->gameObject();
    eng::UiText* title = S::Label(banner, "Title", S::Text("SAVE_FAILED"), 48.0f);
    S::Place(title, {0.5f, 0.5f}, {0.0f, 30.0f}, {900.0f, 70.0f});
    title->raycastTarget = false;
    eng::UiText* reason = S::Label(banner, "Reason", "", 34.0f, eng::TextAnchor::MiddleCenter, S::kText, false);
    S::Place(reason, {0.5f, 0.5f}, {0.0f, -40.0f}, {900.0f, 60.0f});
    reason->raycastTarget = false;
    banner->SetActive(false);

    notice->banner = banner;
    notice->labelReason = reason;
    scene.EndConstruction();
    return notice;
}
