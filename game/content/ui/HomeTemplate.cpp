// The home screen: the player's name and balances at the top, the title and the level card with
// the XP bar, the next-reward panel on the left, the display gyro in the open middle, and the
// bottom panel with Play and the shop, rewards and settings buttons.
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "game/content/ui/CanvasScreens.h"
#include "game/content/ui/TemplateNames.h"
#include "game/ui/UIHomeMenu.h"

namespace {

// Anchors are fractions of the parent with y pointing up, so offsets from a top anchor are
// negative to move down, as in {36, -44}, and positive from a bottom one.
constexpr vec2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f}, kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f};

// A darkening band along the top or bottom edge so that text stays readable over the 3D scene.
void Shade(GameObject* root, const char* name, bool top, float height) {
    // Plain white, so that the gradient's own colours come through without a tint.
    eng::UiImage* band = S::Flat(root, name, glm::vec4(1.0f));
    // Both ends have the same colour and differ only in alpha, so the fade changes opacity and not
    // hue.
    const glm::vec4 dark = S::Hex(0x050A1E, 0.82f), clear = S::Hex(0x050A1E, 0.0f);
    band->sprite = eng::SpriteFactory::Gradient(8, 128, top ? dark : clear, top ? clear : dark);
    // The bands are 760 units tall and as wide as the screen; as raycast targets they would take
    // presses meant for what lies beneath.
    band->raycastTarget = false;
    RectTransform* r = band->GetComponent<RectTransform>();
    // Anchors and pivot sit on the same edge, so the band spans the full width and its height
    // grows inwards from that edge.
    r->SetAnchors({0.0f, top ? 1.0f : 0.0f}, {1.0f, top ? 1.0f : 0.0f}).SetPivot({0.5f, top ? 1.0f : 0.0f});
    r->SetSize({0.0f, height}).SetPosition({0.0f, 0.0f});
}

// Builds the look first and adds the input component last, because the component has to be given
// the finished text, hint and pill. The caller gets the input component, not the text label, and
// listens to it for the end of an edit.
eng::UiInputField* NameField(GameObject* root) {
    eng::UiImage* pill = S::Panel(root, "NameField", S::kPanelDark, 55.0f, 4.0f, S::kPanelBorder);
    S::Place(pill, kTopLeft, {36.0f, -44.0f}, {600.0f, 110.0f});
    GameObject* go = pill->gameObject();
    eng::UiImage* avatar = S::Icon(go, "Avatar", eng::SpriteFactory::Circle(128, glm::vec4(1.0f), 6.0f, S::kPrimaryLip),
                                   {96.0f, 96.0f}, S::kPrimary);
    S::Place(avatar, {0.0f, 0.5f}, {8.0f, 0.0f});
    eng::UiImage* star = S::Icon(avatar->gameObject(), "Star", eng::SpriteFactory::Star(96), {58.0f, 58.0f});
    S::Place(star, {0.5f, 0.5f}, {0.0f, 0.0f});

    eng::UiText* text = S::Label(go, "Text", "", S::kBodySize, eng::TextAnchor::MiddleLeft, S::kText);
    // The left inset clears the avatar, which ends at 8 + 96 = 104, and leaves 20 units between
    // them. The hint below uses the same insets so that it starts exactly where the typed name
    // will.
    text->GetComponent<RectTransform>()->Stretch(124, 8, 30, 8);
    // A typed name keeps one size and one line; with best fit or wrapping on, the text would
    // change its size or break while the player types.
    text->bestFit = false;
    text->horizontalOverflow = eng::HorizontalWrap::Overflow;
    eng::UiText* hint = S::Label(go, "Placeholder", S::Text("HOME_NAME_HINT"), S::kBodySize * 0.9f,
                                 eng::TextAnchor::MiddleLeft, S::kTextMuted, false);
    hint->GetComponent<RectTransform>()->Stretch(124, 8, 30, 8);
    hint->shadow = false;

    auto* field = go->AddComponent<eng::UiInputField>();
    field->textComponent = eng::Ref<eng::UiText>(text);
    field->placeholder = eng::Ref<eng::UiText>(hint);
    field->characterLimit = 16;
    field->targetGraphic = eng::Ref<eng::UiGraphic>(pill);
    return field;
}

// A round level badge with its caption under it; returns the number label.
eng::UiText* LevelBadge(GameObject* card, const char* name, const std::string& caption, bool current) {
    RectTransform* holder = S::Node(card, name);
    // One flag mirrors the badge: the current level stands 36 units in from the card's left edge,
    // the next level 36 in from the right edge.
    S::Place(holder, {current ? 0.0f : 1.0f, 0.5f}, {current ? 36.0f : -36.0f, 0.0f}, {160.0f, 220.0f});
    GameObject* go = holder->gameObject();
    eng::UiImage* disc = S::Icon(go, "Disc",
                                 eng::SpriteFactory::Circle(160, glm::vec4(1.0f), 8.0f, current ? S::kAccentLip : S::kPanelBorder),
                                 {150.0f, 150.0f}, current ? S::kAccent : S::kPanelLight);
    S::Place(disc, {0.5f, 1.0f}, {0.0f, 0.0f});
    eng::UiText* number = S::Label(disc->gameObject(), "Number", "1", 80.0f, eng::TextAnchor::MiddleCenter,
                                   current ? S::Hex(0x3A2400) : S::kText);
    number->GetComponent<RectTransform>()->Stretch(8, 12, 8, 8);
    // The number on the current level's accent disc is dark, so it goes without the shadow that
    // the light one keeps.
    if (current) number->shadow = false;
    eng::UiText* title = S::Label(go, "Caption", caption, S::kSmallSize * 0.9f, eng::TextAnchor::MiddleCenter,
                                  S::kTextMuted);
    S::Place(title, {0.5f, 0.0f}, {0.0f, 0.0f}, {200.0f, 48.0f});
    return number;
}

// A pill tag with a trophy and a caption, hidden until the XP bar shows it.
GameObject* BossTag(GameObject* card, const char* name, const std::string& caption, glm::vec4 fill) {
    eng::UiImage* tag = S::Panel(card, name, fill, 30.0f);
    S::Place(tag, {0.5f, 1.0f}, {0.0f, 34.0f}, {430.0f, 68.0f});
    tag->raycastTarget = false;
    GameObject* go = tag->gameObject();
    eng::UiImage* icon = S::Icon(go, "Icon", GameIcons::Make(GameIcon::Trophy, 64),
                                 {48.0f, 48.0f});
    S::Place(icon, {0.0f, 0.5f}, {22.0f, 0.0f});
    eng::UiText* text = S::Label(go, "Caption", caption, S::kSmallSize, eng::TextAnchor::MiddleCenter);
    text->GetComponent<RectTransform>()->Stretch(70, 0, 20, 0);
    // Switched off only after its icon and caption are in place; the caller keeps the returned
    // object to turn the tag on.
    go->SetActive(false);
    return go;
}

// Creates the card's parts and stores the ones that change later in the home component, so that
// component must exist before this runs.
void LevelCard(GameObject* root, UIHomeMenu& home) {
    eng::UiImage* card = S::Card(root, "LevelCard");
    S::Place(card, kTop, {0.0f, -480.0f}, {1000.0f, 250.0f});
    GameObject* go = card->gameObject();
    home.currentPlayerLevel = LevelBadge(go, "CurrentLevel", S::Text("HOME_LEVEL"), true);
    home.nextPlayerLevel = LevelBadge(go, "NextLevel", S::Text("HOME_NEXT_LEVEL"), false);

    // The badges take 36 + 160 = 196 units at each end of the 1000 wide card. That leaves 608 in
    // the middle for the 560 bar, so a wider bar or badge soon makes them touch.
    S::Bar bar = S::ProgressBar(go, "XpBar", {560.0f, 70.0f}, S::kAccent);
    S::Place(bar.track, {0.5f, 0.5f}, {0.0f, -8.0f});
    home.fillPlayerLevel = bar.fill;
    home.fillPlayerLevel->SetFillAmount(0.0f);
    // The label hangs on the track and not on the fill, so it stays centred on the whole bar
    // however full the bar is.
    home.labelXpProgess = S::Label(bar.track->gameObject(), "labelXpProgess", "0/0", 40.0f);
    home.labelXpProgess->GetComponent<RectTransform>()->Stretch();
    home.labelXpProgess->bestFit = false;
    eng::UiText* xpCaption = S::Label(go, "XpCaption", S::Text("HOME_XP"), S::kSmallSize, eng::TextAnchor::MiddleCenter,
                                      S::kTextMuted);
    S::Place(xpCaption, {0.5f, 0.5f}, {0.0f, 62.0f}, {300.0f, 48.0f});

    // Both tags are placed at the same spot on the card, so they would cover each other if both
    // were active at once.
    home.bossIcon = BossTag(go, "bossIcon", S::Text("HOME_BOSS"), S::kDanger);
    home.bossIconNext = BossTag(go, "bossIconNext", S::Text("HOME_BOSS_NEXT"), S::kPrimary);
}

// The whole panel is one button, with its title, icon, name and timer built on the button's face
// in place of the usual caption.
void NextRewardPanel(GameObject* root, UIHomeMenu& home) {
    eng::UiButton* button = S::Button(root, "nextRewardButton", "", S::ButtonKind::Secondary, {330.0f, 250.0f});
    S::Place(button, {0.0f, 0.5f}, {36.0f, 30.0f});
    // Relies on S::Button making the face its first child; a change of that order would put the
    // panel's contents on the wrong object. BottomPanel leans on the same rule for the Play glyph.
    GameObject* face = button->transform().children()[0]->gameObject();
    // The button's own caption is looked up and hidden before the panel adds labels of its own to
    // the face.
    if (eng::UiText* caption = S::CaptionOf(button)) caption->gameObject()->SetActive(false);
    eng::UiText* title = S::Label(face, "Title", S::Text("HOME_NEXT_REWARD"), S::kSmallSize * 0.9f);
    S::Place(title, kTop, {0.0f, -14.0f}, {300.0f, 44.0f});
    home.nextRewardIcon = S::Icon(face, "nextRewardIcon", GameIcons::Make(GameIcon::Gift, 96),
                                  {92.0f, 92.0f});
    S::Place(home.nextRewardIcon, {0.5f, 0.5f}, {-80.0f, 4.0f});
    home.labelNextRewardName = S::Label(face, "labelNextRewardName", "", S::kSmallSize, eng::TextAnchor::MiddleLeft);
    S::Place(home.labelNextRewardName, {0.5f, 0.5f}, {50.0f, 4.0f}, {180.0f, 60.0f});
    S::IconWithLabel(face, home.nextRewardIcon, home.labelNextRewardName, 16.0f, 16.0f);
    home.labelTimerNextValue = S::Label(face, "labelTimerNextValue", "00:00:00", S::kSmallSize, eng::TextAnchor::MiddleCenter,
                                        S::kAccent);
    S::Place(home.labelTimerNextValue, {0.5f, 0.0f}, {0.0f, 20.0f}, {300.0f, 48.0f});
    home.nextRewardButton = button;
    // The icon starts as a gift; these sprites are made once here and kept in the component, ready
    // for the kinds of reward it may have to show.
    home.coinIcon = S::CoinSprite();
    home.gemIcon = S::GemSprite();
    home.randomGyroIcon = GameIcons::Make(GameIcon::Star, 96, S::kAccent);
    // The daily login shows the panel once it knows the next reward.
    button->gameObject()->SetActive(false);
}

void BottomPanel(GameObject* root, UIHomeMenu& home) {
    RectTransform* bottom = S::Node(root, "bottom");
    // Stretched along the lower edge: the width follows the screen, and the 640 height is measured
    // up from the bottom.
    bottom->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f}).SetPivot({0.5f, 0.0f});
    bottom->SetSize({0.0f, 640.0f}).SetPosition({0.0f, 0.0f});
    GameObject* go = bottom->gameObject();
    home.bottom = go;

    home.buttonPlay = S::Button(go, "buttonPlay", S::Text("HOME_PLAY"), S::ButtonKind::Primary, {680.0f, 220.0f}, 110.0f);
    S::Place(home.buttonPlay, kBottom, {0.0f, 330.0f});
    home.buttonPlay->navigationDefault = true;
    // With the pivot on the bottom edge, 330 is where the button's underside sits, and its top
    // reaches 330 + 220 = 550 of the panel's 640.
    home.buttonPlay->GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
    eng::UiImage* playIcon = S::Icon(home.buttonPlay->transform().children()[0]->gameObject(), "Glyph",
                                     GameIcons::Make(GameIcon::Play, 96), {84.0f, 84.0f});
    S::Place(playIcon, {0.0f, 0.5f}, {60.0f, 0.0f});
    S::IconWithLabel(home.buttonPlay->transform().children()[0]->gameObject(), playIcon,
                     S::CaptionOf(home.buttonPlay), 40.0f, 40.0f);

    struct Nav {
        const char* name;
        GameIcon icon;
        const char* key;
        float x;
        S::ButtonKind kind;
    };
    // The order of the rows matters, since the buttons are handed to the component and given their
    // badges by index below. A new row also needs the array size and the loop bound raised.
    // Centres 300 apart with buttons 170 wide leave gaps of 130.
    const Nav navs[] = {
        {"buttonGyroMenu", GameIcon::Cart, "HOME_SHOP", -300.0f, S::ButtonKind::Secondary},
        {"buttonRewardMenu", GameIcon::Gift, "HOME_REWARDS", 0.0f, S::ButtonKind::Secondary},
        {"buttonSettings", GameIcon::Gear, "HOME_SETTINGS", 300.0f, S::ButtonKind::Neutral},
    };
    eng::UiButton* buttons[3] = {};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = S::IconButton(go, navs[i].name, navs[i].icon, navs[i].kind, 170.0f, S::Text(navs[i].key));
        S::Place(buttons[i], kBottom, {navs[i].x, 190.0f});
    }
    home.buttonGyroMenu = buttons[0];
    home.buttonRewardMenu = buttons[1];
    home.buttonSettings = buttons[2];
    // Only the shop and rewards buttons carry a notification badge; settings has none.
    home.shopNotif = S::Badge(buttons[0]->gameObject(), "shopNotif");
    home.rewardNotif = S::Badge(buttons[1]->gameObject(), "rewardNotif");
}

}  // namespace

// The component is added first because the helpers write their parts straight into it. The shades
// are the first children, so that the text and buttons added after them lie over the darkening,
// and the popups come after the other panels for the same reason.
GameObject* ScreenTemplates::BuildHome(eng::Scene& scene) {
    GameObject* root = S::ScreenRoot(scene, "Home");
    auto* home = root->AddComponent<UIHomeMenu>();
    Shade(root, "TopShade", true, 760.0f);
    Shade(root, "BottomShade", false, 760.0f);

    home->labelPlayerName = NameField(root);
    // The listener ignores the string it is given and lets the component's own method handle the
    // edit. It holds a plain pointer to the component, which fits only because the field belongs
    // to that component's own object tree.
    home->labelPlayerName->onEndEdit.AddListener([home](const std::string&) { home->SetPlayerNameOnInputField(); });

    home->labelBit = S::CurrencyChip(root, "Bit", S::CoinSprite());
    // CurrencyChip returns the amount label, so the chip itself is reached as the label's parent
    // and that is what gets placed.
    S::Place(home->labelBit->transform().parent()->gameObject()->GetComponent<RectTransform>(), kTopRight,
             {-36.0f, -50.0f});
    home->labelCrystal = S::CurrencyChip(root, "Crystal", S::GemSprite());
    S::Place(home->labelCrystal->transform().parent()->gameObject()->GetComponent<RectTransform>(), kTopRight,
             {-36.0f, -160.0f});

    eng::UiText* title = S::Label(root, "Title", S::Text("HOME_TITLE"), 124.0f, eng::TextAnchor::MiddleCenter, S::kAccent);
    S::Place(title, kTop, {0.0f, -262.0f}, {1000.0f, 150.0f});
    title->shadowOffset = {0.0f, -8.0f};

    LevelCard(root, *home);
    NextRewardPanel(root, *home);
    BottomPanel(root, *home);
    home->popups = ScreenTemplates::BuildHomePopups(root);

    // The component keeps the animator that holds both clips, homeShow and homeHide; anything that
    // plays them by name must change along with these strings.
    home->animator = S::AddShowHide(root, S::ShowClip("homeShow", 0.35f), S::HideClip("homeHide", 0.4f));
    return root;
}
