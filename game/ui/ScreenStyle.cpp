/*
 * Builds the screens' widgets from a few primitives. Node makes a child with a rectangle, and Fill
 * and Place set its geometry. Panel, Label, Icon and Button add graphics on top, and YesNoDialog
 * and CurrencyChip are put together from those. Builders return the part a caller goes on to
 * change, which is not always the outermost object. Child names matter: CaptionOf finds a button's
 * text through the names Button gave its children. Most shapes are white sprites coloured by their
 * image, so the colour can change without a new sprite.
 */
#include "game/ui/ScreenStyle.h"

#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/data/DatabaseManager.h"

using eng::GameObject;
using eng::RectTransform;
using glm::vec2;
using glm::vec4;

// Without a database the key itself is returned, so a label shows "SAVE_FAILED" instead of
// nothing.
std::string ScreenStyle::Text(const std::string& key) {
    auto* db = DatabaseManager::Instance();
    return db ? db->uis.GetContentByName(key) : key;
}

// The child is created in its parent's scene, so `parent` must not be null.
RectTransform* ScreenStyle::Node(GameObject* parent, const std::string& name) {
    GameObject* go = parent->scene().CreateObject(name, &parent->transform());
    return go->AddComponent<RectTransform>();
}

// The four numbers are distances inward from the parent's edges, and a negative one reaches
// outside. Card's shadow uses bottom -14 and top 14, which moves it down by 14 without changing
// its height.
RectTransform* ScreenStyle::Fill(GameObject* parent, const std::string& name, float left, float bottom, float right,
                                 float top) {
    RectTransform* r = Node(parent, name);
    r->Stretch(left, bottom, right, top);
    return r;
}

RectTransform* ScreenStyle::Place(RectTransform* rect, vec2 anchor, vec2 position, vec2 size) {
    if (!rect) return nullptr;
    rect->Anchor(anchor).SetPosition(position);
    // If either component is negative the current size is kept, so a widget that was already sized
    // can be moved alone. Zero counts as a real size.
    if (size.x >= 0.0f && size.y >= 0.0f) rect->SetSize(size);
    return rect;
}

GameObject* ScreenStyle::ScreenRoot(eng::Scene& scene, const std::string& name) {
    GameObject* root = scene.CreateObject(name);
    root->AddComponent<RectTransform>()->Stretch();
    root->AddComponent<eng::CanvasGroup>();
    // AddShowHide finds this animator and adds its clips to it instead of making a second one.
    auto* animator = root->AddComponent<eng::Animator>();
    animator->unscaledTime = true;  // a paused game (time scale 0) still animates its dialogs
    return root;
}

namespace {

// Nine-sliced rounded sprites are made at a size that holds two corners; they stretch from there.
eng::SpritePtr RoundedSprite(float radius, vec4 fill, float border, vec4 borderColor) {
    // The radius is cut to a whole number and is at least 4. The sprite leaves 8 pixels between
    // its corners to stretch: radius 20 gives a side of 48, and radius 3.5 becomes 4 with a side
    // of 16.
    const int r = std::max(4, static_cast<int>(radius));
    const int side = 2 * r + 8;
    return eng::SpriteFactory::RoundedRect(side, side, static_cast<float>(r), fill, border, borderColor);
}

}  // namespace

eng::UiImage* ScreenStyle::Panel(GameObject* parent, const std::string& name, vec4 fill, float radius, float border,
                                 vec4 borderColor) {
    RectTransform* r = Node(parent, name);
    auto* image = r->gameObject()->AddComponent<eng::UiImage>();
    // Without a border the sprite is white and the image colour tints it (animations may change
    // it); with one, both colours are baked into the sprite.
    image->sprite = border > 0.0f ? RoundedSprite(radius, fill, border, borderColor)
                                  : RoundedSprite(radius, vec4(1.0f), 0.0f, vec4(0.0f));
    image->type = eng::UiImageType::Sliced;
    // A bordered sprite already holds its colours, so the image stays white; using `fill` here
    // would tint it a second time.
    image->color = border > 0.0f ? vec4(1.0f) : fill;
    return image;
}

// Returns the transparent image on the card's own object. The visible panel is the child "Face",
// so recolouring the result does not recolour the panel.
eng::UiImage* ScreenStyle::Card(GameObject* parent, const std::string& name) {
    RectTransform* r = Node(parent, name);
    GameObject* go = r->gameObject();
    // The drop shadow is a sibling drawn first, inside the card's rectangle, shifted down.
    RectTransform* drop = Fill(go, "Drop", 0, -14, 0, 14);
    auto* dropImage = drop->gameObject()->AddComponent<eng::UiImage>();
    dropImage->sprite = RoundedSprite(kCornerRadius + 4, vec4(1.0f), 0.0f, vec4(0.0f));
    dropImage->type = eng::UiImageType::Sliced;
    dropImage->color = Hex(0x040A20, 0.55f);
    dropImage->raycastTarget = false;
    RectTransform* face = Fill(go, "Face");
    auto* faceImage = face->gameObject()->AddComponent<eng::UiImage>();
    faceImage->sprite = eng::SpriteFactory::RoundedRect(96, 96, kCornerRadius, kPanel, 5.0f, kPanelBorder);
    faceImage->type = eng::UiImageType::Sliced;
    // The card's own image is an invisible hit area so that presses on it do not fall through.
    auto* hit = go->AddComponent<eng::UiImage>();
    hit->color = vec4(0.0f);
    return hit;
}

// No sprite is set, so this is a plain rectangle of one colour. Unlike the labels and icons, it
// does not switch raycastTarget off.
eng::UiImage* ScreenStyle::Flat(GameObject* parent, const std::string& name, vec4 color) {
    RectTransform* r = Node(parent, name);
    auto* image = r->gameObject()->AddComponent<eng::UiImage>();
    image->color = color;
    return image;
}

// Creates its own child object and adds a shadow and shrinking to PlainText. At size 48 the shadow
// falls 2.88 units and the text may shrink to 28.8. Below about 33 the shadow stays at its minimum
// of 2.
eng::UiText* ScreenStyle::Label(GameObject* parent, const std::string& name, const std::string& text, float size,
                                eng::TextAnchor align, vec4 color, bool bold) {
    eng::UiText* label = PlainText(Node(parent, name)->gameObject(), text, size, align, color, bold);
    label->shadow = true;
    label->shadowColor = kShadow;
    label->shadowOffset = vec2(0.0f, -std::max(2.0f, size * 0.06f));
    label->bestFit = true;
    label->minFontSize = size * 0.6f;
    return label;
}

// Adds the text to `go` itself, not to a new child. Raycasts are off so that a caption does not
// take the presses meant for the button under it.
eng::UiText* ScreenStyle::PlainText(GameObject* go, const std::string& text, float size, eng::TextAnchor align,
                                    vec4 color, bool bold) {
    auto* label = go->AddComponent<eng::UiText>();
    label->text = text;
    label->fontSize = size;
    label->alignment = align;
    label->color = color;
    label->bold = bold;
    label->raycastTarget = false;
    return label;
}

// Sets the size but no anchor or position; callers that need a certain spot set it afterwards, as
// IconButton and CurrencyChip do.
eng::UiImage* ScreenStyle::Icon(GameObject* parent, const std::string& name, eng::SpritePtr sprite, vec2 size,
                                vec4 tint) {
    RectTransform* r = Node(parent, name);
    r->SetSize(size);
    auto* image = r->gameObject()->AddComponent<eng::UiImage>();
    image->sprite = std::move(sprite);
    image->preserveAspect = true;
    image->color = tint;
    image->raycastTarget = false;
    return image;
}

namespace {

struct ButtonColors {
    vec4 face, lip;
};

// A kind's face and the darker lip under it; Primary's for a value outside the kinds.
ButtonColors ColorsOf(ScreenStyle::ButtonKind kind) {
    using S = ScreenStyle;
    // There is no default label, so a compiler that warns about unhandled enum values will point
    // here when a kind is added.
    switch (kind) {
        case S::ButtonKind::Primary: return {S::kPrimary, S::kPrimaryLip};
        case S::ButtonKind::Accent: return {S::kAccent, S::kAccentLip};
        case S::ButtonKind::Secondary: return {S::kSecondary, S::kSecondaryLip};
        case S::ButtonKind::Positive: return {S::kPositive, S::kPositiveLip};
        case S::ButtonKind::Danger: return {S::kDanger, S::kDangerLip};
        case S::ButtonKind::Neutral: return {S::kNeutral, S::kNeutralLip};
    }
    return {S::kPrimary, S::kPrimaryLip};
}

}  // namespace

vec4 ScreenStyle::FaceColor(ButtonKind kind) { return ColorsOf(kind).face; }

vec4 ScreenStyle::LipColor(ButtonKind kind) { return ColorsOf(kind).lip; }

eng::UiButton* ScreenStyle::Button(GameObject* parent, const std::string& name, const std::string& caption,
                                   ButtonKind kind, vec2 size, float captionSize) {
    RectTransform* r = Node(parent, name);
    r->SetSize(size);
    GameObject* go = r->gameObject();
    // The lip is 9% of the height, held between 8 and 16: a button 170 high gets 15.3, and one 60
    // high gets 8 instead of 5.4.
    const float lip = std::clamp(size.y * 0.09f, 8.0f, 16.0f);
    // The radius is capped at 30% of the height so that low buttons do not get corners too large
    // for them.
    const float radius = std::min(kCornerRadius + 6.0f, size.y * 0.3f);

    // The lip is the button's own image (the hit area); the face sits on it, raised by the lip.
    auto* lipImage = go->AddComponent<eng::UiImage>();
    lipImage->sprite = RoundedSprite(radius, vec4(1.0f), 0.0f, vec4(0.0f));
    lipImage->type = eng::UiImageType::Sliced;
    lipImage->color = LipColor(kind);

    // Raising only the bottom edge leaves a strip of the lip's image showing below the face.
    RectTransform* face = Fill(go, "Face", 0, lip, 0, 0);
    auto* faceImage = face->gameObject()->AddComponent<eng::UiImage>();
    faceImage->sprite = RoundedSprite(radius, vec4(1.0f), 0.0f, vec4(0.0f));
    faceImage->type = eng::UiImageType::Sliced;
    faceImage->color = FaceColor(kind);
    faceImage->raycastTarget = false;
    // A soft highlight over the upper half of the face.
    RectTransform* shine = Fill(face->gameObject(), "Shine", 14, 0, 14, 8);
    // Moving the lower anchor after the stretch limits the highlight to the top 48% of the face,
    // less its insets.
    shine->anchorMin = {0.0f, 0.52f};
    auto* shineImage = shine->gameObject()->AddComponent<eng::UiImage>();
    shineImage->sprite = RoundedSprite(std::max(8.0f, radius - 10.0f), vec4(1.0f), 0.0f, vec4(0.0f));
    shineImage->type = eng::UiImageType::Sliced;
    shineImage->color = vec4(1.0f, 1.0f, 1.0f, 0.16f);
    shineImage->raycastTarget = false;

    const bool darkText = kind == ButtonKind::Accent;
    // The caption is a child of the face and must keep the name "Caption", because CaptionOf
    // searches for exactly that path.
    eng::UiText* text = Label(face->gameObject(), "Caption", caption, captionSize, eng::TextAnchor::MiddleCenter,
                              darkText ? Hex(0x3A2400) : kText);
    text->GetComponent<RectTransform>()->Stretch(16, 4, 16, 4);
    text->maxLines = 1;  // a caption shrinks a little before it breaks into two lines
    // The dark caption on an Accent button goes without the shadow that Label switched on.
    if (darkText) text->shadow = false;

    auto* button = go->AddComponent<eng::UiButton>();
    // The button component is on the lip's object, but its target graphic is the face, which
    // covers most of what the player sees.
    button->targetGraphic = eng::Ref<eng::UiGraphic>(faceImage);
    return button;
}

eng::UiIconLabelRow* ScreenStyle::IconWithLabel(GameObject* container, eng::UiImage* icon, eng::UiText* label,
                                               float paddingLeft, float paddingRight, bool centred) {
    auto* row = container->AddComponent<eng::UiIconLabelRow>();
    // The row takes the icon's object but the label's text component. A null icon is passed on as
    // null.
    row->icon = icon ? icon->gameObject() : nullptr;
    row->label = label;
    row->gap = 20.0f;
    row->paddingLeft = paddingLeft;
    row->paddingRight = paddingRight;
    row->centred = centred;
    return row;
}

void ScreenStyle::ShareSize(std::initializer_list<eng::UiText*> labels) {
    ShareSize(std::vector<eng::UiText*>(labels));
}

void ScreenStyle::ShareSize(const std::vector<eng::UiText*>& labels) {
    // Every call makes a new group, so only labels passed together share a size. YesNoDialog uses
    // this to keep its two captions alike.
    auto group = std::make_shared<eng::UiTextSizeGroup>();
    for (eng::UiText* l : labels)
        if (l) {
            l->sizeGroup = group;
            group->Add(l);
        }
}

// Follows the path "Face" then "Caption" that Button builds. A null button gives null, and so does
// one from IconButton, whose caption hangs beside the face and not inside it.
eng::UiText* ScreenStyle::CaptionOf(eng::UiButton* button) {
    if (!button) return nullptr;
    for (eng::Transform* child : button->transform().children()) {
        if (child->gameObject()->name != "Face") continue;
        for (eng::Transform* c : child->children())
            if (c->gameObject()->name == "Caption") return c->gameObject()->GetComponent<eng::UiText>();
    }
    return nullptr;
}

eng::UiButton* ScreenStyle::IconButton(GameObject* parent, const std::string& name, GameIcon icon,
                                       ButtonKind kind, float diameter, const std::string& caption) {
    RectTransform* r = Node(parent, name);
    r->SetSize({diameter, diameter});
    GameObject* go = r->gameObject();
    auto* rim = go->AddComponent<eng::UiImage>();
    rim->sprite = eng::SpriteFactory::Circle(static_cast<int>(diameter), vec4(1.0f));
    rim->color = LipColor(kind);
    // The inset makes the face's rectangle lower than it is wide: at diameter 100 it is 100 by 94.
    // With preserveAspect the face stays a circle, and the rim shows below it.
    RectTransform* face = Fill(go, "Face", 0, diameter * 0.06f, 0, 0);
    auto* faceImage = face->gameObject()->AddComponent<eng::UiImage>();
    faceImage->sprite = eng::SpriteFactory::Circle(static_cast<int>(diameter), vec4(1.0f));
    faceImage->color = FaceColor(kind);
    faceImage->preserveAspect = true;
    faceImage->raycastTarget = false;
    // The glyph is drawn at 60% of the diameter and shown at 56%, so it is scaled down slightly
    // and not up.
    eng::UiImage* glyph =
        Icon(face->gameObject(), "Glyph", GameIcons::Make(icon, static_cast<int>(diameter * 0.6f)),
             {diameter * 0.56f, diameter * 0.56f});
    glyph->GetComponent<RectTransform>()->Anchor({0.5f, 0.5f});
    if (!caption.empty()) {
        eng::UiText* text = Label(go, "Caption", caption, kSmallSize, eng::TextAnchor::UpperCenter);
        // Anchored to the button's bottom edge with its pivot at the top, the caption hangs 8
        // units below the button. It may be almost twice as wide as the button, 190 units for a
        // diameter of 100.
        Place(text, {0.5f, 0.0f}, {0.0f, -8.0f}, {diameter * 1.9f, kSmallSize * 1.4f});
        text->GetComponent<RectTransform>()->pivot = {0.5f, 1.0f};
    }
    auto* button = go->AddComponent<eng::UiButton>();
    button->targetGraphic = eng::Ref<eng::UiGraphic>(faceImage);
    return button;
}

GameObject* ScreenStyle::Badge(GameObject* parent, const std::string& name, float diameter) {
    RectTransform* r = Node(parent, name);
    // The offset pushes the badge out past the parent's top right corner: a diameter of 40 moves
    // it 6 units right and 6 up.
    Place(r, {1.0f, 1.0f}, {diameter * 0.15f, diameter * 0.15f}, {diameter, diameter});
    GameObject* go = r->gameObject();
    auto* dot = go->AddComponent<eng::UiImage>();
    dot->sprite = eng::SpriteFactory::Circle(static_cast<int>(diameter), vec4(1.0f), 5.0f, vec4(1.0f));
    dot->color = kDanger;
    dot->raycastTarget = false;
    eng::UiText* mark = Label(go, "Mark", "!", diameter * 0.62f);
    mark->GetComponent<RectTransform>()->Stretch();
    // Label switches fitting on; here it is switched off again so the mark keeps its size of 62%
    // of the diameter.
    mark->bestFit = false;
    // A badge starts hidden, and the caller activates the returned object when there is something
    // to mark.
    go->SetActive(false);
    return go;
}

ScreenStyle::Bar ScreenStyle::ProgressBar(GameObject* parent, const std::string& name, vec2 size, vec4 fillColor) {
    Bar bar;
    RectTransform* r = Node(parent, name);
    r->SetSize(size);
    GameObject* go = r->gameObject();
    const float radius = size.y * 0.5f;
    bar.track = go->AddComponent<eng::UiImage>();
    bar.track->sprite = RoundedSprite(radius, vec4(1.0f), 0.0f, vec4(0.0f));
    bar.track->type = eng::UiImageType::Sliced;
    bar.track->color = kPanelDark;
    bar.track->raycastTarget = false;
    // The fill sits inside the track by 14% of the height, at least 4. For a height of 40 the
    // inset is 5.6, and the fill's radius is 20 - 5.6 = 14.4, so its ends run parallel to the
    // track's.
    const float inset = std::max(4.0f, size.y * 0.14f);
    RectTransform* fr = Fill(go, "Fill", inset, inset, inset, inset);
    bar.fill = fr->gameObject()->AddComponent<eng::UiImage>();
    bar.fill->sprite = RoundedSprite(std::max(4.0f, radius - inset), vec4(1.0f), 0.0f, vec4(0.0f));
    bar.fill->type = eng::UiImageType::Sliced;
    // No fill amount is set here; the caller shows progress through the returned `fill` image.
    bar.fill->fillMethod = eng::FillMethod::Horizontal;
    bar.fill->color = fillColor;
    bar.fill->raycastTarget = false;
    return bar;
}

eng::UiText* ScreenStyle::CurrencyChip(GameObject* parent, const std::string& name, eng::SpritePtr icon, vec2 size) {
    eng::UiImage* pill = Panel(parent, name, kPanelDark, size.y * 0.5f, 4.0f, kPanelBorder);
    pill->GetComponent<RectTransform>()->SetSize(size);
    pill->raycastTarget = false;
    GameObject* go = pill->gameObject();
    eng::UiImage* image = Icon(go, "Icon", std::move(icon), {size.y * 1.05f, size.y * 1.05f});
    // The icon is a little taller than the pill and overhangs its left end. At height 80 it
    // measures 84 and is centred 20 units left of the edge.
    Place(image, {0.0f, 0.5f}, {-size.y * 0.25f, 0.0f});
    eng::UiText* amount = Label(go, "Amount", "0", size.y * 0.5f, eng::TextAnchor::MiddleRight);
    // The left inset of 90% of the height keeps long amounts clear of the icon. The text is
    // returned so that the caller can replace the starting "0".
    amount->GetComponent<RectTransform>()->Stretch(size.y * 0.9f, 0, size.y * 0.3f, 0);
    return amount;
}

// Only builds the dialog: no click handlers are attached, so the caller connects the returned
// buttons.
ScreenStyle::Dialog ScreenStyle::YesNoDialog(GameObject* root, const std::string& title, const std::string& message,
                                             const std::string& yes, const std::string& no, ButtonKind yesKind,
                                             ButtonKind noKind) {
    Dialog d;
    // Made before the card so that the card draws over it. It remains a raycast target, so presses
    // beside the card land on it and not on the screen below.
    eng::UiImage* dim = Flat(root, "Backdrop", kBackdrop);
    dim->GetComponent<RectTransform>()->Stretch();
    eng::UiImage* card = Card(root, "Card");
    Place(card, {0.5f, 0.5f}, {0.0f, 40.0f}, {900.0f, 760.0f});
    d.card = card->gameObject();
    eng::UiImage* header = Panel(d.card, "Header", kPanelLight, kCornerRadius);
    header->raycastTarget = false;
    header->GetComponent<RectTransform>()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f}).SetPivot({0.5f, 1.0f});
    // With anchors on both sides the width is relative to the card, so -10 leaves 5 units free
    // left and right. The header covers the band from 5 to 175 units below the card's top.
    header->GetComponent<RectTransform>()->SetSize({-10.0f, 170.0f}).SetPosition({0.0f, -5.0f});
    d.title = Label(header->gameObject(), "Title", title, kHeadingSize);
    d.title->GetComponent<RectTransform>()->Stretch(30, 0, 30, 0);
    d.message = Label(d.card, "Message", message, kBodySize, eng::TextAnchor::MiddleCenter, kText, false);
    // These insets keep the text between its neighbours: 200 from the top clears the header's end
    // at 175, and 250 from the bottom clears the buttons, which reach up to 60 + 170 = 230.
    d.message->GetComponent<RectTransform>()->Stretch(60, 250, 60, 200);
    d.noButton = Button(d.card, "noButton", no, noKind, {380.0f, 170.0f});
    // Centres at -205 and 205 with a width of 380 leave 30 units between the buttons and 55 to
    // each side of the 900 wide card.
    Place(d.noButton, {0.5f, 0.0f}, {-205.0f, 60.0f});
    d.noButton->GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
    d.yesButton = Button(d.card, "yesButton", yes, yesKind, {380.0f, 170.0f});
    Place(d.yesButton, {0.5f, 0.0f}, {205.0f, 60.0f});
    d.yesButton->GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
    ShareSize({CaptionOf(d.noButton), CaptionOf(d.yesButton)});
    return d;
}

// Fades in and pops slightly past full size before settling. With 0.5 seconds, the alpha is full
// at 0.3, the scale peaks at 1.03 at 0.35 and rests at 1 at 0.5. `popPath` names the object to
// scale, so a backdrop can fade without growing.
eng::AnimationClipPtr ScreenStyle::ShowClip(const std::string& name, float seconds, const std::string& popPath) {
    auto clip = std::make_shared<eng::AnimationClip>(name, seconds);
    clip->Alpha("", {{0.0f, 0.0f}, {seconds * 0.6f, 1.0f, eng::Ease::OutQuad}});
    clip->Scale(popPath, {{0.0f, glm::vec3(0.9f, 0.9f, 1.0f)},
                          {seconds * 0.7f, glm::vec3(1.03f, 1.03f, 1.0f), eng::Ease::OutQuad},
                          {seconds, glm::vec3(1.0f), eng::Ease::InOutQuad}});
    return clip;
}

// Ends at alpha 0 and scale 0.94. ShowClip has keys at time 0 for both values, so showing again
// does not start from these leftovers.
eng::AnimationClipPtr ScreenStyle::HideClip(const std::string& name, float seconds, const std::string& popPath) {
    auto clip = std::make_shared<eng::AnimationClip>(name, seconds);
    clip->Alpha("", {{0.0f, 1.0f}, {seconds, 0.0f, eng::Ease::InQuad}});
    clip->Scale(popPath, {{0.0f, glm::vec3(1.0f)}, {seconds, glm::vec3(0.94f, 0.94f, 1.0f), eng::Ease::InQuad}});
    return clip;
}

// An animator already on the root is reused with its time setting unchanged; a new one runs on
// unscaled time, as in ScreenRoot.
eng::Animator* ScreenStyle::AddShowHide(GameObject* root, eng::AnimationClipPtr show, eng::AnimationClipPtr hide) {
    auto* animator = root->GetComponent<eng::Animator>();
    if (!animator) {
        animator = root->AddComponent<eng::Animator>();
        animator->unscaledTime = true;
    }
    animator->AddState(std::move(show));
    animator->AddState(std::move(hide));
    return animator;
}
