// The settings dialog's desktop rows: sound and music volume sliders, the fullscreen switch and
// the controls line, each a row of the card like the three switches above them.
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "game/content/ui/ResultTemplates.h"
#include "game/content/ui/TemplateNames.h"
#include "game/ui/UISettings.h"
#include "game/ui/UISettingsDesktop.h"

namespace {

// A row of the card with its caption on the left; the control goes on the right.
eng::GameObject* Row(eng::GameObject* card, const std::string& name, const std::string& captionKey, float y,
                     float height) {
    eng::UiImage* row = S::Panel(card, name + "Row", S::kPanelDark, 30.0f);
    row->raycastTarget = false;
    S::Place(row, {0.5f, 1.0f}, {0.0f, y}, {780.0f, height});
    row->GetComponent<eng::RectTransform>()->pivot = {0.5f, 1.0f};
    eng::UiText* caption =
        S::Label(row->gameObject(), "Caption", S::Text(captionKey), S::kBodySize, eng::TextAnchor::MiddleLeft);
    caption->GetComponent<eng::RectTransform>()->Stretch(40, 0, 420, 0);
    caption->bestFit = true;
    caption->minFontSize = 30.0f;
    return row->gameObject();
}

// A slider on the right of a row: a rounded track, its yellow fill up to the value and a white
// knob. The whole strip takes the pointer, not only the thin track.
eng::UiSlider* Slider(eng::GameObject* row, const std::string& name) {
    eng::RectTransform* area = S::Node(row, name);
    S::Place(area, {1.0f, 0.5f}, {-40.0f, 0.0f}, {380.0f, 96.0f});
    area->pivot = {1.0f, 0.5f};
    auto* hit = area->gameObject()->AddComponent<eng::UiImage>();
    hit->color = glm::vec4(0.0f);

    eng::UiImage* track = S::Panel(area->gameObject(), "Track", S::kPanelLight, 18.0f);
    track->raycastTarget = false;
    track->GetComponent<eng::RectTransform>()->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f}).SetSize({-40.0f, 36.0f});
    eng::UiImage* fill = S::Panel(track->gameObject(), "Fill", S::kAccent, 18.0f);
    fill->raycastTarget = false;
    fill->GetComponent<eng::RectTransform>()->Stretch();
    fill->fillMethod = eng::FillMethod::Horizontal;

    eng::UiImage* knob = S::Icon(track->gameObject(), "Knob", eng::SpriteFactory::Circle(96, glm::vec4(1.0f), 4.0f,
                                                                                      S::kAccentLip),
                                 {64.0f, 64.0f});
    knob->raycastTarget = false;

    auto* slider = area->gameObject()->AddComponent<eng::UiSlider>();
    slider->targetGraphic = eng::Ref<eng::UiGraphic>(track);
    slider->fill = eng::Ref<eng::UiImage>(fill);
    slider->handle = eng::Ref<eng::RectTransform>(knob->GetComponent<eng::RectTransform>());
    slider->SetValue(1.0f, false);
    return slider;
}

}  // namespace

float ResultTemplates::BuildDesktopSettingsRows(eng::GameObject* root, eng::GameObject* card, float y, float rowHeight,
                                                float gap) {
    auto* desktop = root->AddComponent<UISettingsDesktop>();
    auto next = [&](float height) {
        const float at = y;
        y -= height + gap;
        return at;
    };
    desktop->sfxVolume = Slider(Row(card, "sfxVolume", "SETTINGS_SFX_VOLUME", next(rowHeight), rowHeight), "sfxVolume");
    desktop->bgmVolume =
        Slider(Row(card, "bgmVolume", "SETTINGS_MUSIC_VOLUME", next(rowHeight), rowHeight), "bgmVolume");

    // The fullscreen switch looks like the three above it.
    eng::GameObject* row = Row(card, "fullscreen", "SETTINGS_FULLSCREEN", next(rowHeight), rowHeight);
    eng::RectTransform* sw = S::Node(row, "fullscreen");
    S::Place(sw, {1.0f, 0.5f}, {-30.0f, 0.0f}, {200.0f, 102.0f});
    sw->pivot = {1.0f, 0.5f};
    auto* image = sw->gameObject()->AddComponent<eng::UiImage>();
    image->preserveAspect = true;
    desktop->fullscreen = sw->gameObject()->AddComponent<eng::UiButton>();
    desktop->fullscreen->targetGraphic = eng::Ref<eng::UiGraphic>(image);
    if (auto* settings = root->GetComponent<UISettings>()) {
        desktop->fullscreenOn = settings->vibrateOn;
        desktop->fullscreenOff = settings->vibrateOff;
    }
    image->sprite = desktop->fullscreenOff;

    // The controls: a caption over the keys, in the muted text colour.
    const float controlsHeight = rowHeight * 1.6f;
    eng::UiImage* controls = S::Panel(card, "controlsRow", S::kPanelDark, 30.0f);
    controls->raycastTarget = false;
    S::Place(controls, {0.5f, 1.0f}, {0.0f, next(controlsHeight)}, {780.0f, controlsHeight});
    controls->GetComponent<eng::RectTransform>()->pivot = {0.5f, 1.0f};
    eng::UiText* caption = S::Label(controls->gameObject(), "Caption", S::Text("SETTINGS_CONTROLS"), S::kBodySize,
                                    eng::TextAnchor::UpperLeft);
    caption->GetComponent<eng::RectTransform>()->Stretch(40, controlsHeight - 74.0f, 40, 16);
    desktop->labelControls = S::Label(controls->gameObject(), "labelControls", S::Text("SETTINGS_CONTROLS_KEYS"),
                                      S::kSmallSize * 0.8f, eng::TextAnchor::UpperLeft, S::kTextMuted, false);
    desktop->labelControls->GetComponent<eng::RectTransform>()->Stretch(40, 12, 30, 76);
    desktop->labelControls->bestFit = true;
    desktop->labelControls->minFontSize = 20.0f;
    return y + gap;  // the gap belongs between rows, not under the last
}
