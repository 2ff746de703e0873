// The result screen. From the top: the balances, the title, the rank card (rank medal, kills,
// killer), the leaderboard; then either the mid-match Skip or, in the end-of-match form, the XP
// card, the coins earned, the video offer and the two ways out (No thanks, Play again).
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/content/ui/ResultTemplates.h"
#include "game/content/ui/TemplateNames.h"
#include "game/ui/UIResult.h"

namespace {

// Leaves 60 units on each side of the 1080-wide content column.
constexpr float kWidth = 960.0f;  // of the cards
// The number of rows built, and so the length of the three leaderboard lists in UIResult.
constexpr int kLeaderboardRows = 4;

// Placed by its top edge, `top` units below the parent's top, centred.
template <class C>
RectTransform* Top(C* widget, float top, vec2 size) {
    // y points up in the layout, so a distance down from the top edge is negated: a `top` of 310
    // becomes -310.
    RectTransform* r = S::Place(widget, {0.5f, 1.0f}, {0.0f, -top}, size);
    return r;
}
// The same placement for a bare RectTransform instead of a widget.
RectTransform* TopRect(RectTransform* r, float top, vec2 size) { return S::Place(r, {0.5f, 1.0f}, {0.0f, -top}, size); }

// Cards are stacked by hand from fixed numbers: rank 310 to 590, leaderboard 620 to 1090, XP 1120
// to 1350. Changing one height means moving what lies below it to keep the gaps of 30.
GameObject* CardAt(GameObject* parent, const std::string& name, float top, float height) {
    eng::UiImage* card = S::Card(parent, name);
    Top(card, top, {kWidth, height});
    // The card is only a background and should not catch taps.
    card->raycastTarget = false;
    return card->gameObject();
}

// The three titles share one place and all start hidden, so only the one that fits the outcome
// should be switched on.
void Titles(GameObject* content, UIResult& r) {
    auto title = [&](const std::string& name, const std::string& key, vec4 color, float size) {
        eng::UiText* t = S::Label(content, name, S::Text(key), size);
        t->color = color;
        Top(t, 150.0f, {1000.0f, 150.0f});
        t->gameObject()->SetActive(false);
        return t->gameObject();
    };
    r.titleWin = title("TitleWin", "RESULT_WIN", S::kAccent, 120.0f);
    r.titleLose = title("TitleLose", "RESULT_LOSE", S::Hex(0xFF8A8E), 120.0f);
    r.titleKnockedOut = title("TitleKnockedOut", "RESULT_KNOCKED_OUT", S::kText, 76.0f);
}

void Balances(GameObject* content, UIResult& r) {
    r.labelBit = S::CurrencyChip(content, "Bit", S::CoinSprite(), {300.0f, 96.0f});
    // CurrencyChip returns the amount label, so the chip to be placed is the label's parent. The
    // two chips are 340 apart and 300 wide, which leaves 40 between them.
    S::Place(r.labelBit->transform().parent()->gameObject()->GetComponent<RectTransform>(), {1.0f, 1.0f},
             {-380.0f, -40.0f});
    r.labelCrystal = S::CurrencyChip(content, "Crystal", S::GemSprite(), {300.0f, 96.0f});
    S::Place(r.labelCrystal->transform().parent()->gameObject()->GetComponent<RectTransform>(), {1.0f, 1.0f},
             {-40.0f, -40.0f});
}

void RankCard(GameObject* content, UIResult& r) {
    GameObject* card = CardAt(content, "RankCard", 310.0f, 280.0f);
    eng::UiImage* medal = S::Icon(card, "Medal", eng::SpriteFactory::Circle(256, vec4(1.0f), 12.0f, S::kAccentLip),
                                  {230.0f, 230.0f}, S::kAccent);
    S::Place(medal, {0.0f, 0.5f}, {150.0f, 0.0f});
    // Centring the pivot makes the 150 above the middle of the medal, which then spans 35 to 265
    // and stays clear of the texts starting at 300.
    medal->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    // The caption and the rank are children of the medal, so their offsets count from its centre
    // and they move with it.
    eng::UiText* caption = S::Label(medal->gameObject(), "Caption", S::Text("RESULT_RANK"), 34.0f,
                                    eng::TextAnchor::MiddleCenter, S::Hex(0x5A3A00));
    caption->shadow = false;
    S::Place(caption, {0.5f, 0.5f}, {0.0f, 60.0f}, {136.0f, 40.0f});  // inside the medal's ring
    r.labelRank = S::Label(medal->gameObject(), "labelRank", "#1", 92.0f, eng::TextAnchor::MiddleCenter,
                           S::Hex(0x3A2400));
    r.labelRank->shadow = false;
    S::Place(r.labelRank, {0.5f, 0.5f}, {0.0f, -18.0f}, {210.0f, 110.0f});

    r.labelKillCount = S::Label(card, "labelKillCount", "", 60.0f, eng::TextAnchor::MiddleLeft);
    // The anchors span the card's width, so the width set below is relative to it: 960 - 340 =
    // 620, from 300 to 920.
    r.labelKillCount->GetComponent<RectTransform>()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f}).SetPivot({0.0f, 1.0f});
    r.labelKillCount->GetComponent<RectTransform>()->SetPosition({300.0f, -36.0f}).SetSize({-340.0f, 90.0f});
    r.labelKilledBy = S::Label(card, "labelKilledBy", "", 42.0f, eng::TextAnchor::UpperLeft, S::kTextMuted);
    // Keeps the text at 42 instead of fitting it to the box.
    r.labelKilledBy->bestFit = false;
    // Tied to the bottom edge in the same way as the kill count is to the top.
    r.labelKilledBy->GetComponent<RectTransform>()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f}).SetPivot({0.0f, 0.0f});
    r.labelKilledBy->GetComponent<RectTransform>()->SetPosition({300.0f, 30.0f}).SetSize({-340.0f, 130.0f});
}

void Leaderboard(GameObject* content, UIResult& r) {
    GameObject* card = CardAt(content, "Leaderboard", 620.0f, 470.0f);
    eng::UiText* heading = S::Label(card, "Heading", S::Text("RESULT_LEADERBOARD"), 50.0f);
    Top(heading, 18.0f, {800.0f, 70.0f});
    for (int i = 0; i < kLeaderboardRows; ++i) {
        eng::UiImage* frame = S::Panel(card, "Row" + std::to_string(i + 1), vec4(0, 0, 0, 0.49f), 26.0f);
        frame->raycastTarget = false;
        // Rows start at 100, 190, 280 and 370. Each is 80 high, so they are 10 apart and the last
        // ends at 450, inside the card's 470.
        Top(frame, 100.0f + static_cast<float>(i) * 90.0f, {kWidth - 60.0f, 80.0f});
        eng::UiImage* badge = S::Icon(frame->gameObject(), "RankBadge", eng::SpriteFactory::Circle(96),
                                      {64.0f, 64.0f}, i == 0 ? S::kGold : S::kPanelLight);
        S::Place(badge, {0.0f, 0.5f}, {48.0f, 0.0f});
        badge->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        eng::UiText* rank = S::Label(badge->gameObject(), "Rank", std::to_string(i + 1), 38.0f);
        rank->GetComponent<RectTransform>()->Stretch();
        eng::UiText* name = S::Label(frame->gameObject(), "Name", "", 44.0f, eng::TextAnchor::MiddleLeft);
        name->shadow = false;
        name->GetComponent<RectTransform>()->Stretch(100, 0, 24, 0);
        // The three lists run in parallel: the same index in each belongs to the same row, from
        // the top down.
        r.leaderboardFrame.push_back(frame);
        r.leaderboardRank.push_back(rank);
        r.leaderboardNames.push_back(name);
        // Rows start hidden, so a place with no participant to show leaves no empty frame.
        frame->gameObject()->SetActive(false);
    }
}

// The mid-match form's way forward: a line about the fight going on, and Skip.
void SkipPanel(GameObject* content, UIResult& r) {
    r.skipButton = S::Button(content, "skipButton", S::Text("RESULT_SKIP"), S::ButtonKind::Primary, {640.0f, 180.0f},
                             64.0f);
    // Lies over the area that the end-of-match form uses for the coins earned and the video offer,
    // so the two forms must not be shown together. Both start hidden.
    Top(r.skipButton, 1360.0f, {640.0f, 180.0f});
    eng::UiText* note = S::Label(r.skipButton->gameObject(), "BattleGoesOn", S::Text("RESULT_BATTLE_GOES_ON"),
                                 S::kBodySize, eng::TextAnchor::MiddleCenter, S::kTextMuted);
    // Anchored to the button's top edge and lifted 90 above it. As a child of the button it
    // appears and disappears with Skip.
    S::Place(note, {0.5f, 1.0f}, {0.0f, 90.0f}, {900.0f, 70.0f});
    r.skipButton->gameObject()->SetActive(false);
}

void XpCard(GameObject* endUi, UIResult& r) {
    GameObject* card = CardAt(endUi, "XpCard", 1120.0f, 230.0f);
    // A level in a round badge, at the left (anchorX 0) or right (1) end of the card.
    auto levelBadge = [&](const std::string& name, float anchorX, float x, vec4 color) {
        eng::UiImage* circle = S::Icon(card, name, eng::SpriteFactory::Circle(160, vec4(1.0f), 8.0f, S::kPanelBorder),
                                       {150.0f, 150.0f}, color);
        S::Place(circle, {anchorX, 0.5f}, {x, -10.0f});
        // With a centred pivot, `x` is the circle's middle: 110 from the card's end puts it at 35
        // to 185, clear of the bar, which starts at 220.
        circle->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        eng::UiText* label = S::Label(circle->gameObject(), "Level", "1", 64.0f);
        label->GetComponent<RectTransform>()->Stretch(10, 10, 10, 10);
        eng::UiText* caption = S::Label(circle->gameObject(), "Caption", S::Text("COMMON_LEVEL"), 30.0f,
                                        eng::TextAnchor::MiddleCenter, S::kTextMuted);
        S::Place(caption, {0.5f, 1.0f}, {0.0f, 10.0f}, {200.0f, 40.0f});
        // Only the level number is handed back, since the caption under it stays as it is.
        return label;
    };
    r.labelCurrentLevel = levelBadge("CurrentLevel", 0.0f, 110.0f, S::kSecondary);
    r.labelNextLevel = levelBadge("NextLevel", 1.0f, -110.0f, S::kPanelLight);

    S::Bar bar = S::ProgressBar(card, "XpBar", {520.0f, 64.0f}, S::kAccent);
    S::Place(bar.track, {0.5f, 0.5f}, {0.0f, -30.0f});
    bar.fill->SetFillAmount(0.0f);
    r.fillPlayerLevel = bar.fill;
    // A child of the track, stretched over it, so the numbers lie on top of the bar.
    r.labelXpProgess = S::Label(bar.track->gameObject(), "labelXpProgess", "0/0", 36.0f);
    r.labelXpProgess->GetComponent<RectTransform>()->Stretch();

    eng::UiText* gained = S::Label(card, "labelXpGained", "+0", 56.0f, eng::TextAnchor::MiddleRight, S::kAccent);
    S::Place(gained, {0.5f, 0.5f}, {20.0f, 56.0f}, {240.0f, 70.0f});
    // The pivot is on the right edge, so the gained amount ends at x = 20 and grows to the left,
    // while the "Xp" word below starts at 34 and runs to the right. The 14 between them stays the
    // same for any number of digits.
    gained->GetComponent<RectTransform>()->pivot = {1.0f, 0.5f};
    r.labelXpGained = gained;
    eng::UiText* xp = S::Label(card, "Xp", S::Text("HOME_XP"), 44.0f, eng::TextAnchor::MiddleLeft, S::kTextMuted);
    S::Place(xp, {0.5f, 0.5f}, {34.0f, 56.0f}, {200.0f, 70.0f});
    xp->GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};

    // Boss markers, switched by the XP bar: at a boss level and at the level before one.
    eng::UiImage* boss = S::Panel(card, "bossIcon", S::kDanger, 22.0f);
    boss->raycastTarget = false;
    S::Place(boss, {0.0f, 1.0f}, {30.0f, 26.0f}, {260.0f, 54.0f});
    // The marker is held by its left end, with its middle 26 above the card's top edge. The
    // next-boss marker mirrors this from the right end.
    boss->GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
    S::Label(boss->gameObject(), "Text", S::Text("HOME_BOSS"), 30.0f)->GetComponent<RectTransform>()->Stretch(8, 0, 8, 0);
    // Both markers start hidden; the objects are stored so that they can be switched without a
    // search by name.
    boss->gameObject()->SetActive(false);
    r.bossIcon = boss->gameObject();
    eng::UiImage* bossNext = S::Panel(card, "bossIconNext", S::kDanger, 22.0f);
    bossNext->raycastTarget = false;
    S::Place(bossNext, {1.0f, 1.0f}, {-30.0f, 26.0f}, {330.0f, 54.0f});
    bossNext->GetComponent<RectTransform>()->pivot = {1.0f, 0.5f};
    S::Label(bossNext->gameObject(), "Text", S::Text("HOME_BOSS_NEXT"), 30.0f)
        ->GetComponent<RectTransform>()
        ->Stretch(8, 0, 8, 0);
    bossNext->gameObject()->SetActive(false);
    r.bossIconNext = bossNext->gameObject();
}

void Earned(GameObject* endUi, UIResult& r) {
    RectTransform* row = S::Node(endUi, "Earned");
    TopRect(row, 1375.0f, {kWidth, 100.0f});
    eng::UiImage* coin = S::Icon(row->gameObject(), "Coin", S::CoinSprite(), {96.0f, 96.0f});
    S::Place(coin, {0.5f, 0.5f}, {-230.0f, 0.0f});
    r.labelBitEarned = S::Label(row->gameObject(), "labelBitEarned", "", 66.0f, eng::TextAnchor::MiddleLeft, S::kGold);
    S::Place(r.labelBitEarned, {0.5f, 0.5f}, {-170.0f, 0.0f}, {560.0f, 100.0f});
    // With the pivot on the left edge the amount starts beside the coin and grows to the right.
    r.labelBitEarned->GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
}

// A video offer: the video icon, "Watch video / Nx Bit", and the claim amount on a coin pill.
eng::UiButton* Offer(GameObject* endUi, const std::string& name, const std::string& captionKey, S::ButtonKind kind,
                     eng::UiText** claim) {
    eng::UiButton* button = S::Button(endUi, name, S::Text(captionKey), kind, {860.0f, 200.0f}, 46.0f);
    Top(button, 1490.0f, {860.0f, 200.0f});
    // The icon and the pill are attached to the caption's parent, so they sit beside the caption
    // instead of directly under the button.
    GameObject* face = S::CaptionOf(button)->transform().parent()->gameObject();
    // The margins keep the caption between its neighbours: the icon ends at 85 + 55 = 140, before
    // 150, and the pill takes 26 + 340 = 366 at the other end, less than 380.
    S::CaptionOf(button)->GetComponent<RectTransform>()->Stretch(150, 6, 380, 6);
    eng::UiImage* icon = S::Icon(face, "VideoIcon", GameIcons::Make(GameIcon::Video, 128),
                                 {110.0f, 110.0f});
    S::Place(icon, {0.0f, 0.5f}, {85.0f, 0.0f});
    icon->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    eng::UiImage* pill = S::Panel(face, "ClaimPill", S::Hex(0x000000, 0.28f), 40.0f);
    pill->raycastTarget = false;
    S::Place(pill, {1.0f, 0.5f}, {-26.0f, 0.0f}, {340.0f, 120.0f});
    pill->GetComponent<RectTransform>()->pivot = {1.0f, 0.5f};
    eng::UiImage* coin = S::Icon(pill->gameObject(), "Coin", S::CoinSprite(), {80.0f, 80.0f});
    S::Place(coin, {0.0f, 0.5f}, {50.0f, 0.0f});
    coin->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    *claim = S::Label(pill->gameObject(), "Claim", "", 46.0f, eng::TextAnchor::MiddleCenter, S::kGold);
    (*claim)->GetComponent<RectTransform>()->Stretch(95, 0, 14, 0);
    // Both offers are built at the same spot and start hidden, so at most one of them should be
    // shown at a time.
    button->gameObject()->SetActive(false);
    return button;
}

void WaysOut(GameObject* endUi, UIResult& r) {
    // The claim label comes back through the last argument, which must point to a valid field
    // because Offer writes to it unconditionally.
    r.adsButton3x = Offer(endUi, "adsButton3x", "RESULT_WATCH_3X", S::ButtonKind::Positive, &r.labelAds3x);
    r.adsButton5x = Offer(endUi, "adsButton5x", "RESULT_WATCH_5X", S::ButtonKind::Primary, &r.labelAds5x);

    r.noThanksButton = S::Button(endUi, "noThanksButton", S::Text("RESULT_NO_THANKS"), S::ButtonKind::Neutral,
                                 {420.0f, 170.0f}, 50.0f);
    // The two buttons stand at -220 and 220. At 420 wide that leaves 20 between them.
    S::Place(r.noThanksButton, {0.5f, 1.0f}, {-220.0f, -1725.0f}, {420.0f, 170.0f});
    eng::UiText* caption = S::CaptionOf(r.noThanksButton);
    // The uneven margins push the caption to one side of the button's height to make room for
    // labelNoAds, which has its large margin on the opposite side.
    caption->GetComponent<RectTransform>()->Stretch(16, 62, 16, 6);
    r.labelNoAds = S::Label(caption->transform().parent()->gameObject(), "labelNoAds", "", 34.0f,
                            eng::TextAnchor::MiddleCenter, S::kTextMuted);
    r.labelNoAds->GetComponent<RectTransform>()->Stretch(16, 10, 16, 96);

    r.retryButton = S::Button(endUi, "retryButton", S::Text("RESULT_RETRY"), S::ButtonKind::Accent, {420.0f, 170.0f},
                              54.0f);
    S::Place(r.retryButton, {0.5f, 1.0f}, {220.0f, -1725.0f}, {420.0f, 170.0f});
    // Neighbouring captions are sized as a group, so a long translation in one does not leave the
    // pair unequal.
    S::ShareSize({caption, S::CaptionOf(r.retryButton)});
    S::ShareSize({S::CaptionOf(r.adsButton3x), S::CaptionOf(r.adsButton5x)});

    // Top left, beside the balances and above the title.
    r.saveReplayButton = S::Button(endUi, "saveReplayButton", S::Text("RESULT_SAVE_REPLAY"), S::ButtonKind::Secondary,
                                   {310.0f, 90.0f}, 36.0f);
    S::Place(r.saveReplayButton, {0.0f, 1.0f}, {30.0f, -80.0f}, {310.0f, 90.0f});
    r.saveReplayButton->gameObject()->SetActive(false);
}

// The three states: the mid-match form keeps the fight visible through a lighter backdrop; the
// end-of-match form darkens it and pops the cards; leaving fades everything out.
void Clips(GameObject* root, UIResult& r) {
    // The clip is copied before a track is added, so the one ShowClip returned stays as it was.
    auto show = std::make_shared<eng::AnimationClip>(*S::ShowClip("resultShow", 0.35f, "Content"));
    // The tint multiplies the gradient's own alpha, so at 0.55 the backdrop is a little over half
    // as dense as in the end form, where it reaches 1.
    show->Tint("Backdrop", {{0.0f, vec4(1, 1, 1, 0.0f)}, {0.35f, vec4(1, 1, 1, 0.55f)}});
    auto endShow = std::make_shared<eng::AnimationClip>(*S::ShowClip("resultendShow", 0.5f, "Content"));
    endShow->Tint("Backdrop", {{0.0f, vec4(1, 1, 1, 0.3f)}, {0.4f, vec4(1.0f)}});
    // Tracks find their targets by path from the root, so these names must match the nodes made in
    // BuildResult and Titles. Each title grows from 0.4 to 1.12 at 0.35 seconds and settles at 1
    // by 0.5. The knocked-out title has no such track.
    for (const char* title : {"Content/TitleWin", "Content/TitleLose"})
        endShow->Scale(title, {{0.0f, glm::vec3(0.4f, 0.4f, 1.0f)},
                               {0.35f, glm::vec3(1.12f, 1.12f, 1.0f), eng::Ease::OutQuad},
                               {0.5f, glm::vec3(1.0f), eng::Ease::InOutQuad}});
    // The coins chime as the end-of-match cards settle.
    endShow->AddEvent(0.45f, "PlayCoinSound");
    // The mid-match show and the hide come with the animator; the end-of-match show is then added
    // to it as a third state.
    r.animator = S::AddShowHide(root, show, S::HideClip("resultHide", 0.4f, "Content"));
    r.animator->AddState(endShow);
    UIResult* screen = &r;
    // The event name must equal the one put in the clip above. The callback runs long after this
    // function, so it holds a copy of the pointer to the component rather than a reference to a
    // local.
    r.animator->BindEvent("PlayCoinSound", [screen] { screen->PlayCoinSound(); });
}

}  // namespace

// The component is added first because every helper fills in its fields. The parts common to both
// forms hang directly under "Content", while those of the end-of-match form sit under "endGameUI",
// so one switch shows or hides them together. Clips comes last, once the nodes it names exist.
GameObject* ResultTemplates::BuildResult(eng::Scene& scene) {
    GameObject* root = S::ScreenRoot(scene, "Result");
    auto* r = root->AddComponent<UIResult>();

    eng::UiImage* backdrop = S::Flat(root, "Backdrop", vec4(1.0f));
    backdrop->sprite = eng::SpriteFactory::Gradient(8, 256, S::Hex(0x0B1A4A, 0.80f), S::Hex(0x040818, 0.96f));
    backdrop->GetComponent<RectTransform>()->Stretch();
    // The content column keeps the reference width on any screen, anchored to the top.
    RectTransform* content = S::Node(root, "Content");
    // Only the height follows the parent: the vertical anchors span it and the size of 0 adds
    // nothing, while the width is fixed at 1080.
    content->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f}).SetPivot({0.5f, 0.5f}).SetSize({1080.0f, 0.0f});
    GameObject* c = content->gameObject();

    Balances(c, *r);
    Titles(c, *r);
    RankCard(c, *r);
    Leaderboard(c, *r);
    SkipPanel(c, *r);

    // Fills the whole column, so distances from the top mean the same inside it as in the content
    // itself.
    RectTransform* endUi = S::Fill(c, "endGameUI");
    r->endGameUI = endUi->gameObject();
    XpCard(r->endGameUI, *r);
    Earned(r->endGameUI, *r);
    WaysOut(r->endGameUI, *r);
    r->endGameUI->SetActive(false);

    Clips(root, *r);
    return root;
}
