// The settings dialog: a card with sound effects, music and vibration switches, the language
// row, the desktop rows (volumes, fullscreen, controls) and OK.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/content/ui/LanguageRowTemplate.h"
#include "game/content/ui/ResultTemplates.h"
#include "game/content/ui/TemplateNames.h"
#include "game/ui/UISettings.h"

namespace {

// A switch drawn in code: a pill track (coloured when on, grey when off) with a white knob at
// the right when on and at the left when off. Anti-aliased over one pixel.
eng::SpritePtr SwitchSprite(bool on, glm::vec4 onColor) {
    // Each pixel is painted from signed distances to the shapes, negative inside. With these sizes
    // the pill has radius 54, the track 49 (leaving a rim 5 wide) and the knob 45, centred at x =
    // 164 when on and x = 56 when off.
    constexpr int kW = 220, kH = 112;
    auto image = std::make_shared<eng::Image>(kW, kH);
    image->name = on ? "switch_on" : "switch_off";
    const glm::vec4 track = on ? onColor : S::Hex(0x3A4566);
    const glm::vec4 rim = on ? onColor * glm::vec4(0.7f, 0.7f, 0.7f, 1.0f) : S::Hex(0x222A40);
    const float r = kH * 0.5f - 2.0f;
    const glm::vec2 knob(on ? kW - kH * 0.5f : kH * 0.5f, kH * 0.5f);
    const float knobR = r - 9.0f;
    // Turns a distance to an edge into coverage: -0.5 or less gives 1, the edge itself 0.5, and
    // 0.5 or more gives 0.
    auto cover = [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            // Distance to the pill: a segment between the two end centres, thickened by r.
            const float cx = std::clamp(p.x, kH * 0.5f, kW - kH * 0.5f);
            const float pill = glm::length(p - glm::vec2(cx, kH * 0.5f)) - r;
            const float k = glm::length(p - knob) - knobR;
            // The knob's circle moved 4 pixels along y. It reaches 60 + 45 = 105, the same as the
            // track's edge at 56 + 49, so apart from its soft edge it stays off the rim.
            const float shadow = glm::length(p - knob - glm::vec2(0.0f, 4.0f)) - knobR;
            glm::vec4 c(0.0f);
            // Lays a colour over c with straight, not premultiplied, alpha, hence the division by
            // the resulting alpha. The early return avoids dividing by zero outside the pill,
            // where c stays transparent.
            auto over = [&c](glm::vec4 top, float a) {
                const float outA = a * top.a + c.a * (1.0f - a * top.a);
                if (outA <= 0.0f) return;
                const glm::vec3 rgb = (glm::vec3(top) * a * top.a + glm::vec3(c) * c.a * (1.0f - a * top.a)) / outA;
                c = glm::vec4(rgb, outA);
            };
            // Painted back to front, so the order of these four calls matters.
            over(rim, cover(pill));
            over(track, cover(pill + 5.0f));
            over(glm::vec4(0, 0, 0, 0.3f), cover(shadow));
            over(glm::vec4(1.0f), cover(k));
            uint8_t* px = image->At(x, y);
            for (int i = 0; i < 4; ++i) px[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
        }
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->name = image->name;
    sprite->image = image;
    return sprite;
}

// One row: an icon in a round well, the caption, and the switch (returned).
eng::UiButton* ToggleRow(eng::GameObject* card, const std::string& name, const std::string& captionKey,
                         GameIcon icon, float y, float height) {
    eng::UiImage* row = S::Panel(card, name + "Row", S::kPanelDark, 30.0f);
    row->raycastTarget = false;
    S::Place(row, {0.5f, 1.0f}, {0.0f, y}, {780.0f, height});
    // With anchor and pivot both at the top centre, y is the row's top edge measured from the
    // card's top, negative downwards.
    row->GetComponent<eng::RectTransform>()->pivot = {0.5f, 1.0f};
    eng::GameObject* go = row->gameObject();

    eng::UiImage* well = S::Icon(go, "IconWell", eng::SpriteFactory::Circle(128), {104.0f, 104.0f}, S::kPanelLight);
    S::Place(well, {0.0f, 0.5f}, {90.0f, 0.0f});
    well->GetComponent<eng::RectTransform>()->pivot = {0.5f, 0.5f};
    eng::UiImage* glyph = S::Icon(well->gameObject(), "Glyph", GameIcons::Make(icon, 96), {68.0f, 68.0f});
    S::Place(glyph, {0.5f, 0.5f}, {0.0f, 0.0f});

    eng::UiText* caption = S::Label(go, "Caption", S::Text(captionKey), S::kBodySize, eng::TextAnchor::MiddleLeft);
    // The insets keep the caption clear of the well, which ends at 90 + 52 = 142 from the left,
    // and of the switch, which begins 30 + 200 = 230 from the right.
    caption->GetComponent<eng::RectTransform>()->Stretch(175, 0, 270, 0);

    eng::RectTransform* sw = S::Node(go, name);
    S::Place(sw, {1.0f, 0.5f}, {-30.0f, 0.0f}, {200.0f, 102.0f});
    sw->pivot = {1.0f, 0.5f};
    auto* image = sw->gameObject()->AddComponent<eng::UiImage>();
    image->preserveAspect = true;
    auto* button = sw->gameObject()->AddComponent<eng::UiButton>();
    // BuildSettings casts this graphic back to UiImage without a check to set its sprite, so it
    // must stay a UiImage.
    button->targetGraphic = eng::Ref<eng::UiGraphic>(image);
    return button;
}

}  // namespace

eng::GameObject* ResultTemplates::BuildSettings(eng::Scene& scene) {
    eng::GameObject* root = S::ScreenRoot(scene, "Settings");
    S::Flat(root, "Backdrop", S::kBackdrop)->GetComponent<eng::RectTransform>()->Stretch();

    eng::UiImage* card = S::Card(root, "Card");
    eng::GameObject* c = card->gameObject();
    eng::UiImage* header = S::Panel(c, "Header", S::kPanelLight, S::kCornerRadius);
    header->raycastTarget = false;
    header->GetComponent<eng::RectTransform>()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f}).SetPivot({0.5f, 1.0f});
    // Anchored across the card's top, the width is relative: 10 less than the card, 5 on either
    // side. The header ends at -5 - 170 = -175, which is 15 above the first row.
    header->GetComponent<eng::RectTransform>()->SetSize({-10.0f, 170.0f}).SetPosition({0.0f, -5.0f});
    eng::UiImage* gear = S::Icon(header->gameObject(), "Gear",
                                 GameIcons::Make(GameIcon::Gear, 96), {84.0f, 84.0f},
                                 S::kAccent);
    S::Place(gear, {0.0f, 0.5f}, {110.0f, 0.0f});
    eng::UiText* title = S::Label(header->gameObject(), "Title", S::Text("SETTINGS_TITLE"), S::kHeadingSize);
    title->GetComponent<eng::RectTransform>()->Stretch(170, 0, 170, 0);
    S::IconWithLabel(header->gameObject(), gear, title, 60.0f, 60.0f);

    // The rows stack from under the header; the card grows to hold them and OK.
    constexpr float kRow = 128.0f, kGap = 14.0f;
    float y = -190.0f;
    // Hands out the current row's top and moves on by 128 + 14 = 142: -190, -332 and -474 for the
    // switches, then -616 for the language row, leaving y at -758. The order of the calls is the
    // order on screen.
    auto next = [&y] {
        const float at = y;
        y -= kRow + kGap;
        return at;
    };
    auto* settings = root->AddComponent<UISettings>();
    settings->sfx = ToggleRow(c, "sfx", "SETTINGS_SFX", GameIcon::Sound, next(), kRow);
    settings->bgm = ToggleRow(c, "bgm", "SETTINGS_BGM", GameIcon::Music, next(), kRow);
    settings->vibrate = ToggleRow(c, "vibrate", "SETTINGS_VIBRATE", GameIcon::Vibrate, next(), kRow);
    // One pair of sprites serves all three switches; the colour argument has no effect on the off
    // sprite.
    const eng::SpritePtr on = SwitchSprite(true, S::kPositive), off = SwitchSprite(false, S::kPositive);
    settings->sfxOn = settings->bgmOn = settings->vibrateOn = on;
    settings->sfxOff = settings->bgmOff = settings->vibrateOff = off;
    for (eng::UiButton* b : {settings->sfx, settings->bgm, settings->vibrate})
        static_cast<eng::UiImage*>(b->graphic())->sprite = on;
    const float languageY = next();
    y = ResultTemplates::BuildDesktopSettingsRows(root, c, y, kRow, kGap);

    constexpr float kConfirm = 150.0f, kBottom = 40.0f;
    settings->confirm = S::Button(c, "confirm", S::Text("SETTINGS_CONFIRM"), S::ButtonKind::Primary, {480.0f, kConfirm});
    S::Place(settings->confirm, {0.5f, 0.0f}, {0.0f, kBottom});
    settings->confirm->GetComponent<eng::RectTransform>()->pivot = {0.5f, 0.0f};
    // Sized only now, because the height depends on where the last row ended. Were y still -758,
    // the card would be 758 + 16 + 150 + 40 = 964 high, with 30 between the language row and OK:
    // the trailing gap of 14 plus 16.
    S::Place(card, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, -y + 16.0f + kConfirm + kBottom});
    BuildLanguageRow(c, languageY, kRow);  // built last: its list covers the card

    // "Idle" is the resting pose a new showing starts from; "Exit" shrinks and fades the card.
    auto idle = std::make_shared<eng::AnimationClip>("Idle", 0.0f);
    idle->Alpha("", {{0.0f, 1.0f}});
    // The path must match the name given to S::Card above. Without this key a showing after "Exit"
    // could keep the shrunken scale.
    idle->Scale("Card", {{0.0f, glm::vec3(1.0f)}});
    settings->anim = S::AddShowHide(root, idle, S::HideClip("Exit", 0.35f, "Card"));
    return root;
}
