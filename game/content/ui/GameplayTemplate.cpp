// The in-match HUD: the joystick over the whole play area, the player's card (gyro icon and
// spin-power bar) with kills and gyros left, pause at the top right with the top-4 leaderboard
// under it, the kill notice and the death ring's countdown in the middle.
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/content/ui/CanvasScreens.h"
#include "game/content/ui/TemplateNames.h"
#include "game/ui/UIControlsHint.h"
#include "game/ui/UIGameplayMenu.h"

namespace {

using glm::vec3;

// Anchors run from (0, 0) at the bottom left to (1, 1) at the top right, so offsets from a top
// corner go down with negative y, and from the right edge inwards with negative x.
constexpr vec2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f}, kCentre{0.5f, 0.5f};
// The leaderboard card's height is fixed for four rows: a fifth would start 76 + 4 * 84 = 412
// units down and end at 486, outside the card's 420.
constexpr int kLeaderboardRows = 4;

// Builds the card and hands the HUD the two parts that change, the gyro icon and the bar's fill.
// The card itself ignores the pointer, so a steering drag can begin on it.
void PlayerCard(GameObject* root, UIGameplayMenu& hud) {
    eng::UiImage* card = S::Panel(root, "PlayerCard", S::Hex(0x101D48, 0.86f), 40.0f, 4.0f, S::kPanelBorder);
    S::Place(card, kTopLeft, {28.0f, -36.0f}, {600.0f, 176.0f});
    card->raycastTarget = false;
    GameObject* go = card->gameObject();
    eng::UiImage* iconBack = S::Icon(go, "IconBack", eng::SpriteFactory::Circle(150, glm::vec4(1.0f), 6.0f, S::kAccentLip),
                                     {144.0f, 144.0f}, S::kPanelLight);
    S::Place(iconBack, {0.0f, 0.5f}, {16.0f, 0.0f});
    hud.gyroIcon = S::Icon(iconBack->gameObject(), "gyroIcon", nullptr, {124.0f, 124.0f});
    S::Place(hud.gyroIcon, kCentre, {0.0f, 0.0f});
    eng::UiText* caption = S::Label(go, "SpinCaption", S::Text("HUD_SPIN_POWER"), S::kSmallSize,
                                    eng::TextAnchor::MiddleLeft, S::kTextMuted);
    // The icon ends at 16 + 144 = 160, so the text column starts at 186; with a width of 390 it
    // ends at 576, inside the card's 600.
    S::Place(caption, {0.0f, 1.0f}, {186.0f, -20.0f}, {390.0f, 50.0f});
    S::Bar bar = S::ProgressBar(go, "SpinBar", {390.0f, 58.0f}, S::kAccent);
    S::Place(bar.track, {0.0f, 0.0f}, {186.0f, 34.0f});
    hud.fillSpinPower = bar.fill;
}

// Returns only the value label, which starts empty; the caller stores it in the HUD.
eng::UiText* Chip(GameObject* root, const char* name, GameIcon icon, vec2 at) {
    eng::UiImage* pill = S::Panel(root, name, S::Hex(0x101D48, 0.86f), 40.0f, 4.0f, S::kPanelBorder);
    S::Place(pill, kTopLeft, at, {420.0f, 88.0f});
    pill->raycastTarget = false;
    eng::UiImage* glyph = S::Icon(pill->gameObject(), "Icon", GameIcons::Make(icon, 64), {54.0f, 54.0f},
                                  S::kAccent);
    S::Place(glyph, {0.0f, 0.5f}, {20.0f, 0.0f});
    eng::UiText* label = S::Label(pill->gameObject(), "Value", "", S::kSmallSize, eng::TextAnchor::MiddleLeft);
    // The left inset of 86 clears the icon, which ends at 20 + 54 = 74. Overflow keeps a long
    // value on one line.
    label->GetComponent<RectTransform>()->Stretch(86, 0, 16, 0);
    label->horizontalOverflow = eng::HorizontalWrap::Overflow;
    return label;
}

void Leaderboard(GameObject* root, UIGameplayMenu& hud) {
    eng::UiImage* card = S::Panel(root, "Leaderboard", S::Hex(0x101D48, 0.78f), 34.0f, 4.0f, S::kPanelBorder);
    S::Place(card, kTopRight, {-28.0f, -196.0f}, {420.0f, 420.0f});
    card->raycastTarget = false;
    GameObject* go = card->gameObject();
    eng::UiText* title = S::Label(go, "Title", S::Text("HUD_LEADERBOARD"), S::kSmallSize, eng::TextAnchor::MiddleCenter,
                                  S::kAccent);
    S::Place(title, {0.5f, 1.0f}, {0.0f, -12.0f}, {380.0f, 52.0f});
    // The three vectors are filled together, so one index means the same row in each. Rows are 74
    // high at steps of 84, which leaves gaps of 10; the last one ends at 76 + 252 + 74 = 402 of
    // the card's 420.
    for (int i = 0; i < kLeaderboardRows; ++i) {
        eng::UiImage* frame = S::Panel(go, "Row" + std::to_string(i + 1), glm::vec4(0, 0, 0, 0.49f), 26.0f);
        S::Place(frame, {0.5f, 1.0f}, {0.0f, -76.0f - 84.0f * static_cast<float>(i)}, {388.0f, 74.0f});
        frame->raycastTarget = false;
        eng::UiText* rank = S::Label(frame->gameObject(), "Rank", "#" + std::to_string(i + 1), S::kSmallSize,
                                     eng::TextAnchor::MiddleCenter, S::kText);
        // Anchored along the whole left edge, so a height of 0 means the row's full height. The
        // column ends at 6 + 78 = 84, just before the name's inset of 90.
        rank->GetComponent<RectTransform>()->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f}).SetPivot({0.0f, 0.5f});
        rank->GetComponent<RectTransform>()->SetSize({78.0f, 0.0f}).SetPosition({6.0f, 0.0f});
        eng::UiText* name = S::Label(frame->gameObject(), "Name", "", S::kSmallSize * 0.92f, eng::TextAnchor::MiddleLeft);
        name->GetComponent<RectTransform>()->Stretch(90, 0, 14, 0);
        name->shadow = false;
        hud.leaderboardFrame.push_back(frame);
        hud.leaderboardRank.push_back(rank);
        hud.leaderboardNames.push_back(name);
        frame->gameObject()->SetActive(false);
    }
}

// The kill notice pops in big, settles, and fades before its 1.5 s are up.
eng::AnimationClipPtr KilledClip() {
    auto clip = std::make_shared<eng::AnimationClip>("Killed", 1.5f);
    // The tracks find their target by object name, so this string must match the label created in
    // BuildGameplay.
    clip->Scale("labelKilled", {{0.0f, vec3(1.8f, 1.8f, 1.0f)}, {0.22f, vec3(1.0f), eng::Ease::OutBack},
                                {1.2f, vec3(1.0f)}, {1.5f, vec3(1.1f, 1.1f, 1.0f)}});
    clip->Alpha("labelKilled", {{0.0f, 0.0f}, {0.12f, 1.0f}, {1.15f, 1.0f}, {1.45f, 0.0f}});
    return clip;
}

// Each countdown number thumps in.
eng::AnimationClipPtr ShrinkClip() {
    auto clip = std::make_shared<eng::AnimationClip>("DeathRingShrink", 0.9f);
    // Unlike the kill notice, this clip ends with the number still visible, at scale 0.92 and
    // alpha 0.55. Hiding it is left to the parent object, which takes the plate away too.
    clip->Scale("labelWillShrink", {{0.0f, vec3(1.9f, 1.9f, 1.0f)}, {0.25f, vec3(1.0f), eng::Ease::OutBack},
                                    {0.9f, vec3(0.92f, 0.92f, 1.0f)}});
    clip->Alpha("labelWillShrink", {{0.0f, 0.2f}, {0.15f, 1.0f}, {0.7f, 1.0f}, {0.9f, 0.55f}});
    return clip;
}

void RingCountdown(GameObject* root, UIGameplayMenu& hud) {
    RectTransform* parent = S::Node(root, "labelWillShrinkParent");
    // The plate's 90 at the top and the number's 260 at the bottom fill 350 of the 360 units, so
    // the two do not overlap at rest.
    S::Place(parent, kCentre, {0.0f, 330.0f}, {700.0f, 360.0f});
    GameObject* go = parent->gameObject();
    eng::UiImage* plate = S::Panel(go, "Plate", S::Hex(0x5A0E14, 0.72f), 44.0f, 5.0f, S::kDanger);
    S::Place(plate, {0.5f, 1.0f}, {0.0f, 0.0f}, {640.0f, 90.0f});
    plate->raycastTarget = false;
    eng::UiText* caption = S::Label(plate->gameObject(), "Caption", S::Text("HUD_RING_SHRINK"), S::kBodySize);
    caption->GetComponent<RectTransform>()->Stretch(20, 0, 20, 0);
    hud.labelWillShrink = S::Label(go, "labelWillShrink", "3", 210.0f, eng::TextAnchor::MiddleCenter, S::kDanger);
    S::Place(hud.labelWillShrink, {0.5f, 0.0f}, {0.0f, 0.0f}, {400.0f, 260.0f});
    // A fixed size, so that the clip's scale alone decides how big the number looks.
    hud.labelWillShrink->bestFit = false;
    hud.labelWillShrink->shadowOffset = {0.0f, -10.0f};
    hud.labelWillShrink->shadowColor = S::Hex(0x000000, 0.6f);
    hud.labelWillShrinkParent = go;
    // This animator is separate from the one on the screen's root, so a countdown number and a
    // kill notice can play at the same time. Its clip looks for the label below this object.
    hud.willShrinkAnimator = go->AddComponent<eng::Animator>();
    hud.willShrinkAnimator->AddState(ShrinkClip());
    go->SetActive(false);
}

}  // namespace

// The first match's steering hint: a dark pill under the HUD's top row, over the far side of the
// arena, away from where a thumb drags. It never takes the pointer.
static void ControlsHint(GameObject* root) {
    // The component sits on the root and not on the pill, so hiding the pill leaves the component
    // on an active object.
    auto* hint = root->AddComponent<UIControlsHint>();
    eng::UiImage* pill = S::Panel(root, "ControlsHint", S::Hex(0x050A1E, 0.78f), 60.0f, 4.0f, S::kAccent);
    pill->raycastTarget = false;
    // The leaderboard ends 196 + 420 = 616 units down, so the pill at 660 passes below it even
    // though it is 940 wide.
    S::Place(pill, {0.5f, 1.0f}, {0.0f, -660.0f}, {940.0f, 130.0f});
    hint->panel = pill->gameObject();
    hint->label = S::Label(pill->gameObject(), "Text", "", 54.0f, eng::TextAnchor::MiddleCenter);
    hint->label->GetComponent<RectTransform>()->Stretch(30, 0, 30, 0);
    hint->label->bestFit = true;
    hint->label->minFontSize = 30.0f;
    pill->gameObject()->SetActive(false);
}

GameObject* ScreenTemplates::BuildGameplay(eng::Scene& scene) {
    GameObject* root = S::ScreenRoot(scene, "Gameplay");
    auto* hud = root->AddComponent<UIGameplayMenu>();

    // Drag anywhere that is not a widget to steer; drawn only while held.
    auto* stick = S::Node(root, "Joystick");
    // Created before the other widgets and stretched over the screen, so they lie on top of it:
    // the pause button takes its own press, while panels with raycastTarget off let the drag
    // through to the stick.
    stick->Stretch();
    auto* joystick = stick->gameObject()->AddComponent<eng::UiJoystick>();
    joystick->knobColor = S::kAccent;

    PlayerCard(root, *hud);
    // The left column stacks by hand: the player's card ends at 36 + 176 = 212, this chip spans
    // 230 to 318 and the next starts at 334. A taller card means moving both chips.
    hud->labelKillCount = Chip(root, "Kills", GameIcon::Trophy, {28.0f, -230.0f});
    hud->labelLeftCount = Chip(root, "Left", GameIcon::Star, {28.0f, -334.0f});

    hud->pauseButton = S::IconButton(root, "pauseButton", GameIcon::Pause, S::ButtonKind::Neutral, 140.0f);
    // The button ends at 36 + 140 = 176, which leaves 20 units above the leaderboard at 196.
    S::Place(hud->pauseButton, kTopRight, {-28.0f, -36.0f});
    Leaderboard(root, *hud);
    RingCountdown(root, *hud);

    hud->labelKilled = S::Label(root, "labelKilled", "", 104.0f, eng::TextAnchor::MiddleCenter, S::kAccent);
    S::Place(hud->labelKilled, kCentre, {0.0f, -20.0f}, {1000.0f, 300.0f});
    hud->labelKilled->bestFit = false;
    hud->labelKilled->shadowOffset = {0.0f, -8.0f};
    hud->labelKilled->shadowColor = S::Hex(0x7A0A10, 0.85f);
    hud->labelKilled->gameObject()->SetActive(false);

    ControlsHint(root);

    // The animator is not added here; it must already be on the root by this point. The clip has
    // to play from the root because labelKilled is its direct child.
    hud->animator = root->GetComponent<eng::Animator>();
    hud->animator->AddState(KilledClip());
    return root;
}
