// The matchmaking screen: the title, the rank badge with the season line and league, the
// countdown word, the joining participants and the how-to-play panel.
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiImage.h"
#include "game/content/ui/CanvasScreens.h"
#include "game/content/ui/TemplateNames.h"
#include "game/ui/UIMatchmaking.h"

namespace {

// Anchors are fractions of the parent with y pointing up, so offsets from kTop are negative to go
// down and those from kBottom positive to go up.
constexpr glm::vec2 kTop{0.5f, 1.0f}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 0.0f};

GameObject* TutorialPanel(GameObject* root) {
    eng::UiImage* card = S::Card(root, "tutorialUI");
    S::Place(card, kBottom, {0.0f, 70.0f}, {980.0f, 330.0f});
    // With the pivot on the bottom edge, the 70 above is the gap between the card and the bottom
    // of the screen.
    card->GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
    GameObject* go = card->gameObject();
    // A joystick drawn as a ring with its knob pushed up and right.
    RectTransform* stick = S::Node(go, "Joystick");
    S::Place(stick, {0.0f, 0.5f}, {50.0f, 0.0f}, {200.0f, 200.0f});
    S::Icon(stick->gameObject(), "Base", eng::SpriteFactory::Ring(200, 14.0f), {190.0f, 190.0f}, S::kTextMuted);
    eng::UiImage* knob = S::Icon(stick->gameObject(), "Knob", eng::SpriteFactory::Circle(96), {86.0f, 86.0f}, S::kPrimary);
    // Both offsets are positive, which is up and to the right of the ring's centre.
    S::Place(knob, kCentre, {34.0f, 34.0f});
    eng::UiText* how = S::Label(go, "HowTo", S::Text("MATCH_TUTORIAL"), S::kBodySize * 0.9f, eng::TextAnchor::MiddleLeft,
                                S::kText, false);
    // The 290 on the left keeps the text clear of the joystick. Of the card's 330 units of height
    // this label takes 330 - 120 - 30 = 180.
    how->GetComponent<RectTransform>()->Stretch(290, 120, 40, 30);
    eng::UiText* ring = S::Label(go, "RingTip", S::Text("MATCH_TIP_RING"), S::kSmallSize, eng::TextAnchor::MiddleLeft,
                                 S::kAccent);
    // Takes 330 - 30 - 210 = 90 units, ending exactly where the how-to text begins (30 + 90 =
    // 120).
    ring->GetComponent<RectTransform>()->Stretch(290, 30, 40, 210);
    return go;
}

}  // namespace

// Builds the whole tree in code and hands the widgets that change at run time to the UIMatchmaking
// component. The component is added first so that each field can be set as its widget is made; the
// texts given here are only starting values.
GameObject* ScreenTemplates::BuildMatchmaking(eng::Scene& scene) {
    GameObject* root = S::ScreenRoot(scene, "Matchmaking");
    auto* mm = root->AddComponent<UIMatchmaking>();

    eng::UiImage* backdrop = S::Flat(root, "Backdrop", glm::vec4(1.0f));
    // The alpha lies in the gradient's two colours, so the image itself stays plain white and does
    // not tint them. The sprite is small because the backdrop is stretched over the root.
    backdrop->sprite = eng::SpriteFactory::Gradient(8, 256, S::Hex(0x0B1A4A, 0.94f), S::Hex(0x050A1E, 0.80f));
    backdrop->GetComponent<RectTransform>()->Stretch();

    eng::UiText* title = S::Label(root, "Title", S::Text("MATCH_TITLE"), S::kTitleSize);
    S::Place(title, kTop, {0.0f, -110.0f}, {1000.0f, 130.0f});
    eng::UiText* searching = S::Label(root, "Searching", S::Text("MATCH_SEARCHING"), S::kBodySize,
                                      eng::TextAnchor::MiddleCenter, S::kTextMuted, false);
    S::Place(searching, kTop, {0.0f, -225.0f}, {1000.0f, 70.0f});

    // The badge on a soft glow, with the season line and the league under it.
    RectTransform* badge = S::Node(root, "Rank");
    S::Place(badge, kTop, {0.0f, -300.0f}, {460.0f, 600.0f});
    GameObject* b = badge->gameObject();
    eng::UiImage* glow = S::Icon(b, "Glow", eng::SpriteFactory::Circle(256), {440.0f, 440.0f}, S::Hex(0x3D7BFF, 0.22f));
    S::Place(glow, kTop, {0.0f, -10.0f});
    // The icons must be filled in before the next line takes the first one, the Rookie badge, as
    // the starting picture. Index 0 is the lowest league and 6 is Legend.
    mm->rankIcons = RankBadges();
    mm->iconRank = S::Icon(b, "iconRank", mm->rankIcons[0], {380.0f, 380.0f});
    S::Place(mm->iconRank, kTop, {0.0f, -40.0f});
    mm->labelRound = S::Label(b, "labelRound", S::Text("lbl_season") + " 1", 76.0f, eng::TextAnchor::MiddleCenter, S::kAccent);
    // Offsets under "Rank" count from the top of that node, not of the screen, so moving the node
    // moves the glow, badge and both labels together.
    S::Place(mm->labelRound, kTop, {0.0f, -440.0f}, {900.0f, 100.0f});
    mm->labelLeague = S::Label(b, "labelLeague", S::Text("LEAGUE_1"), S::kBodySize, eng::TextAnchor::MiddleCenter,
                               S::kTextMuted);
    S::Place(mm->labelLeague, kTop, {0.0f, -530.0f}, {900.0f, 64.0f});

    mm->labelCountDown = S::Label(root, "labelCountDown", "", 150.0f, eng::TextAnchor::MiddleCenter, S::kText);
    S::Place(mm->labelCountDown, kCentre, {0.0f, -80.0f}, {1000.0f, 190.0f});
    mm->labelCountDown->shadowOffset = {0.0f, -9.0f};
    // Keeps the countdown at its set size of 150 instead of letting it be fitted to the box.
    mm->labelCountDown->bestFit = false;

    eng::UiImage* players = S::Card(root, "Participants");
    S::Place(players, kCentre, {0.0f, -340.0f}, {940.0f, 240.0f});
    mm->labelParticipantTotal = S::Label(players->gameObject(), "labelParticipantTotal", "", S::kHeadingSize);
    mm->labelParticipantTotal->GetComponent<RectTransform>()->Stretch(30, 120, 30, 20);
    mm->labelParticipantJoined = S::Label(players->gameObject(), "labelParticipantJoined", "", S::kBodySize,
                                          eng::TextAnchor::MiddleCenter, S::kText, false);
    mm->labelParticipantJoined->GetComponent<RectTransform>()->Stretch(30, 24, 30, 120);

    mm->tutorialUI = TutorialPanel(root);
    // The clips act on the root, so the whole screen shows and hides as one; the component keeps
    // the animator to switch between them.
    mm->animator = S::AddShowHide(root, S::ShowClip("matchmakingShow", 0.3f), S::HideClip("matchmakingHide", 0.25f));
    return root;
}
