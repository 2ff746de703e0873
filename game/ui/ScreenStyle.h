#pragma once
// The look every screen shares: the palette, the type sizes, and builders for the widgets the
// screens are made of (rounded panels, labels with a soft shadow, chunky buttons, round icon
// buttons, progress bars, currency chips, notification dots, the yes/no dialog card) and the
// show/hide clips. All sizes are canvas units of the 1080 x 1920 portrait reference.
//
//     eng::GameObject* root = ScreenStyle::ScreenRoot(scene, "Home");
//     auto* play = ScreenStyle::Button(root, "buttonPlay", ScreenStyle::Text("HOME_PLAY"),
//                                      ScreenStyle::ButtonKind::Primary, {560, 190});
//     ScreenStyle::Place(play, {0.5f, 0.0f}, {0, 300});
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/UiFwd.h"
#include "engine/ui/UiText.h"
#include "game/content/GameIcons.h"

// A colour from 0xRRGGBB and an alpha.
inline glm::vec4 ScreenRgb(uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

class ScreenStyle {
public:
    // ---- Palette --------------------------------------------------------------------------
    static glm::vec4 Hex(uint32_t rgb, float alpha = 1.0f) { return ScreenRgb(rgb, alpha); }
    static inline const glm::vec4 kBackdrop = ScreenRgb(0x050A1E, 0.72f);   // dims what lies under a dialog
    static inline const glm::vec4 kPanel = ScreenRgb(0x1B2F6B);             // deep blue card
    static inline const glm::vec4 kPanelDark = ScreenRgb(0x101D48);         // wells, bar tracks, list rows
    static inline const glm::vec4 kPanelLight = ScreenRgb(0x2C4C9F);        // headers, raised rows
    static inline const glm::vec4 kPanelBorder = ScreenRgb(0x6E9BFF);       // card outlines
    static inline const glm::vec4 kPrimary = ScreenRgb(0xFF9A1F);           // main action (orange)
    static inline const glm::vec4 kPrimaryLip = ScreenRgb(0xB85A00);
    static inline const glm::vec4 kAccent = ScreenRgb(0xFFD23F);            // yellow: highlights, XP
    static inline const glm::vec4 kAccentLip = ScreenRgb(0xB88A00);
    static inline const glm::vec4 kSecondary = ScreenRgb(0x3D7BFF);         // secondary action (blue)
    static inline const glm::vec4 kSecondaryLip = ScreenRgb(0x1F48B0);
    static inline const glm::vec4 kPositive = ScreenRgb(0x35C46A);          // video offers, confirm
    static inline const glm::vec4 kPositiveLip = ScreenRgb(0x1D7C40);
    static inline const glm::vec4 kDanger = ScreenRgb(0xE8474C);            // quit, knock-outs
    static inline const glm::vec4 kDangerLip = ScreenRgb(0x8E1F24);
    static inline const glm::vec4 kNeutral = ScreenRgb(0x5A6A93);           // "No thanks", "Later"
    static inline const glm::vec4 kNeutralLip = ScreenRgb(0x313C5C);
    static inline const glm::vec4 kText = ScreenRgb(0xFFFFFF);
    static inline const glm::vec4 kTextMuted = ScreenRgb(0xB9C8F2);
    static inline const glm::vec4 kGold = ScreenRgb(0xFFD54A);
    static inline const glm::vec4 kShadow = ScreenRgb(0x000000, 0.45f);

    // ---- Type sizes -----------------------------------------------------------------------
    static constexpr float kTitleSize = 96.0f;
    static constexpr float kHeadingSize = 64.0f;
    static constexpr float kBodySize = 46.0f;
    static constexpr float kSmallSize = 36.0f;
    static constexpr float kButtonSize = 58.0f;
    static constexpr float kCornerRadius = 36.0f;

    // The caption of a text key in the player's language (the key itself when it has none).
    static std::string Text(const std::string& key);

    // ---- Layout ---------------------------------------------------------------------------
    // A child object with a rectangle (centred, 100 x 100 until placed).
    static eng::RectTransform* Node(eng::GameObject* parent, const std::string& name);
    // A child filling its parent, inset by the margins.
    static eng::RectTransform* Fill(eng::GameObject* parent, const std::string& name, float left = 0,
                                    float bottom = 0, float right = 0, float top = 0);
    // Anchors and pivot at `anchor` of the parent ((0.5, 1) top centre), offset by `position`.
    static eng::RectTransform* Place(eng::RectTransform* rect, glm::vec2 anchor, glm::vec2 position,
                                     glm::vec2 size = glm::vec2(-1.0f));
    template <class C>
    static eng::RectTransform* Place(C* widget, glm::vec2 anchor, glm::vec2 position, glm::vec2 size = glm::vec2(-1.0f)) {
        return Place(widget->gameObject()->template GetComponent<eng::RectTransform>(), anchor, position, size);
    }

    // A screen template's root: fills the canvas, with a CanvasGroup (alpha of the show/hide
    // clips) and an Animator. Built as a root object; the screen manager parents it.
    static eng::GameObject* ScreenRoot(eng::Scene& scene, const std::string& name);

    // ---- Widgets --------------------------------------------------------------------------
    // A rounded panel (nine-sliced), optionally outlined.
    static eng::UiImage* Panel(eng::GameObject* parent, const std::string& name, glm::vec4 fill,
                               float radius = kCornerRadius, float border = 0.0f,
                               glm::vec4 borderColor = kPanelBorder);
    // The standard card: deep blue, light outline, a darker drop below it.
    static eng::UiImage* Card(eng::GameObject* parent, const std::string& name);
    // A plain rectangle of colour (full-screen dims, separators).
    static eng::UiImage* Flat(eng::GameObject* parent, const std::string& name, glm::vec4 color);
    // White bold text with a soft shadow unless told otherwise.
    static eng::UiText* Label(eng::GameObject* parent, const std::string& name, const std::string& text,
                              float size = kBodySize, eng::TextAnchor align = eng::TextAnchor::MiddleCenter,
                              glm::vec4 color = kText, bool bold = true);
    // Text added to `go` as it is given: no shadow, no fitting (the service panels' plain look).
    static eng::UiText* PlainText(eng::GameObject* go, const std::string& text, float size, eng::TextAnchor align,
                                  glm::vec4 color = glm::vec4(1.0f), bool bold = false);
    // A sprite fitted into its rectangle (aspect kept).
    static eng::UiImage* Icon(eng::GameObject* parent, const std::string& name, eng::SpritePtr sprite,
                              glm::vec2 size, glm::vec4 tint = glm::vec4(1.0f));

    enum class ButtonKind { Primary, Accent, Secondary, Positive, Danger, Neutral };
    static glm::vec4 FaceColor(ButtonKind kind);
    static glm::vec4 LipColor(ButtonKind kind);
    // A chunky rounded button: a darker lip below the face, the caption centred on the face
    // (child "Caption"). `size` is the face with its lip.
    static eng::UiButton* Button(eng::GameObject* parent, const std::string& name, const std::string& caption,
                                 ButtonKind kind, glm::vec2 size, float captionSize = kButtonSize);
    // The caption label of a Button (null for other buttons).
    static eng::UiText* CaptionOf(eng::UiButton* button);
    // Lays `icon` and `label` (children of `container`) out side by side so that they never touch;
    // the label takes the room left beside the icon, inside the paddings.
    static eng::UiIconLabelRow* IconWithLabel(eng::GameObject* container, eng::UiImage* icon, eng::UiText* label,
                                              float paddingLeft = 24.0f, float paddingRight = 24.0f,
                                              bool centred = true);
    // Captions of one kind (tabs, a dialog's buttons) drawn at one size: the largest every one fits.
    static void ShareSize(std::initializer_list<eng::UiText*> labels);
    static void ShareSize(const std::vector<eng::UiText*>& labels);
    // A round button with a code-drawn icon, and an optional caption under it.
    static eng::UiButton* IconButton(eng::GameObject* parent, const std::string& name, GameIcon icon,
                                     ButtonKind kind, float diameter, const std::string& caption = "");
    // A red notification dot with "!" at the top right of `parent`, hidden by default.
    static eng::GameObject* Badge(eng::GameObject* parent, const std::string& name, float diameter = 64.0f);

    // A horizontal bar: a dark track and a fill image (fill method Horizontal).
    struct Bar {
        eng::UiImage* track = nullptr;
        eng::UiImage* fill = nullptr;
    };
    static Bar ProgressBar(eng::GameObject* parent, const std::string& name, glm::vec2 size, glm::vec4 fillColor);

    // A pill with a coin or gem icon and an amount label (returned).
    static eng::UiText* CurrencyChip(eng::GameObject* parent, const std::string& name, eng::SpritePtr icon,
                                     glm::vec2 size = {300.0f, 96.0f});
    static eng::SpritePtr CoinSprite() { return GameIcons::Coin(96); }
    static eng::SpritePtr GemSprite() { return GameIcons::Gem(96); }

    // The yes/no dialog of the leave, pause and rate-us screens: a dim backdrop over the whole
    // screen, a centred card (child "Card") with a title, a message and two buttons.
    struct Dialog {
        eng::GameObject* card = nullptr;
        eng::UiText* title = nullptr;
        eng::UiText* message = nullptr;
        eng::UiButton* yesButton = nullptr;
        eng::UiButton* noButton = nullptr;
    };
    static Dialog YesNoDialog(eng::GameObject* root, const std::string& title, const std::string& message,
                              const std::string& yes, const std::string& no, ButtonKind yesKind = ButtonKind::Primary,
                              ButtonKind noKind = ButtonKind::Neutral);

    // ---- Show and hide clips --------------------------------------------------------------
    // Fade in over `seconds` while the object at `popPath` ("" the root) grows from 0.9 to 1
    // with a slight overshoot.
    static eng::AnimationClipPtr ShowClip(const std::string& name, float seconds = 0.3f,
                                          const std::string& popPath = "");
    // Fade out over `seconds` while `popPath` shrinks a little.
    static eng::AnimationClipPtr HideClip(const std::string& name, float seconds = 0.25f,
                                          const std::string& popPath = "");
    // Adds both to the root's Animator (creating one if needed).
    static eng::Animator* AddShowHide(eng::GameObject* root, eng::AnimationClipPtr show, eng::AnimationClipPtr hide);
};
