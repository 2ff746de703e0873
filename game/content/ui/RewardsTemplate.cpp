// The rewards screen: the header with Back, three tab headers with their dots, the tab contents
// in one card (achievement list, daily quest list, the seven-day calendar) and two confetti
// bursts that rise from the bottom corners on every claim.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiText.h"
#include "game/content/ui/RowsTemplates.h"
#include "game/content/ui/TemplateNames.h"
#include "game/progression/AchievementUI.h"
#include "game/progression/ConfettiBurst.h"
#include "game/progression/DailyLoginUI.h"
#include "game/progression/DailyQuestUI.h"
#include "game/progression/ListDailyLogin.h"
#include "game/progression/UIReward.h"

namespace {

// Builds the rewards screen's object tree in code and stores pointers to its parts in the UIReward
// component on the root. BuildRewards adds that component first, then creates the backdrop,
// header, tab headers, card and confetti in turn, wiring fields as it goes. The three tab contents
// lie over one another in the card, so it ends by hiding two of them and lighting the matching
// header. Calendar must fill the day sprites before DayTile reads them. Positions given with kTop
// count down from the parent's top edge, hence their negative y.
constexpr vec2 kTop{0.5f, 1.0f};

void Backdrop(GameObject* root) {
    eng::UiImage* back = S::Flat(root, "Backdrop", vec4(1.0f));
    back->sprite = eng::SpriteFactory::Gradient(8, 128, S::Hex(0x14245A), S::Hex(0x070F2E));
    back->GetComponent<RectTransform>()->Stretch();
}

void Header(GameObject* root, UIReward& screen) {
    RectTransform* bar = S::Node(root, "Header");
    // The x anchors span the whole parent, so a width of 0 means exactly the parent's width. Both
    // y anchors are 1, so 196 is a plain height.
    bar->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f}).SetPivot({0.5f, 1.0f}).SetSize({0.0f, 196.0f});
    screen.backButton = S::IconButton(bar->gameObject(), "backButton", GameIcon::Back,
                                      S::ButtonKind::Neutral, 130.0f);
    S::Place(screen.backButton, {0.0f, 0.5f}, {34.0f, 0.0f});
    eng::UiText* title = S::Label(bar->gameObject(), "Title", S::Text("REWARDS_TITLE"), 84.0f,
                                  eng::TextAnchor::MiddleCenter, S::kAccent);
    S::Place(title, {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 120.0f});
    eng::UiImage* gift = S::Icon(bar->gameObject(), "Gift", GameIcons::Make(GameIcon::Gift, 128),
                                 {110.0f, 110.0f}, S::kAccent);
    S::Place(gift, {1.0f, 0.5f}, {-44.0f, 0.0f});
}

// One tab header: a dark pill, its selected look over it, and its dot.
struct Tab {
    eng::UiButton* button;
    GameObject* selected;
    GameObject* dot;
    eng::UiText* caption;
    // The selected look covers the pill, so it needs a caption of its own, in dark text on the
    // accent colour.
    eng::UiText* selectedCaption;
};
Tab TabHeader(GameObject* root, const char* name, const char* key, GameIcon icon, float x) {
    eng::UiImage* pill = S::Panel(root, name, S::kPanelDark, 40.0f, 4.0f, S::Hex(0x3D5FB8));
    S::Place(pill, kTop, {x, -214.0f}, {336.0f, 150.0f});
    GameObject* go = pill->gameObject();
    auto* button = go->AddComponent<eng::UiButton>();
    // Runs twice, on the pill and on the selected look stretched over it. Both parents have the
    // same size, so icon and text land on the same spot and seem to change only their colour when
    // the tab is chosen.
    auto caption = [](GameObject* parent, const std::string& text, vec4 color, GameIcon glyph) {
        eng::UiImage* image = S::Icon(parent, "Icon", GameIcons::Make(glyph, 96), {54.0f, 54.0f}, color);
        S::Place(image, kTop, {0.0f, -14.0f});
        eng::UiText* label = S::Label(parent, "Caption", text, 38.0f, eng::TextAnchor::MiddleCenter, color);
        S::Place(label, {0.5f, 0.0f}, {0.0f, 14.0f}, {310.0f, 64.0f});
        // With anchor and pivot both at the bottom, the 64 high caption spans 14 to 78 above the
        // pill's lower edge.
        label->GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
        return label;
    };
    eng::UiText* plain = caption(go, S::Text(key), S::kTextMuted, icon);
    plain->shadow = false;

    eng::UiImage* chosen = S::Panel(go, "Selected", S::kAccent, 40.0f, 5.0f, S::Hex(0xFFF1B0));
    chosen->GetComponent<RectTransform>()->Stretch();
    // The selected look lies over the button, so it must let the pointer through to the pill
    // beneath.
    chosen->raycastTarget = false;
    eng::UiText* marked = caption(chosen->gameObject(), S::Text(key), S::Hex(0x3A2400), icon);
    marked->shadow = false;
    chosen->gameObject()->SetActive(false);

    // The dot hangs on the pill, not on the selected look, so showing or hiding that look leaves
    // the dot as it is.
    GameObject* dot = S::Badge(go, "Dot", 58.0f);
    return {button, chosen->gameObject(), dot, plain, marked};
}

// A tab content filling the card: an optional hint line, then a scrolling list.
RectTransform* ScrollList(GameObject* content, float top) {
    RectTransform* viewport = S::Fill(content, "Viewport", 20, 20, 20, top);
    // The transparent image gives the pointer something to hit across the whole viewport, so a
    // drag can also start in the gaps between rows.
    auto* hit = viewport->gameObject()->AddComponent<eng::UiImage>();
    hit->color = vec4(0.0f);
    viewport->gameObject()->AddComponent<eng::UiRectMask>();
    auto* scroll = viewport->gameObject()->AddComponent<eng::UiScrollView>();
    RectTransform* list = S::Node(viewport->gameObject(), "parentList");
    auto* layout = list->gameObject()->AddComponent<eng::UiVerticalLayout>();
    layout->spacing = 14.0f;
    layout->paddingTop = layout->paddingBottom = 4.0f;
    // The list moves inside the viewport, which stays put and clips it. The list is returned too,
    // because the tab's component needs it as parentList.
    scroll->content = eng::Ref<RectTransform>(list);
    return list;
}

void Hint(GameObject* content, const char* key) {
    eng::UiText* hint = S::Label(content, "Hint", S::Text(key), S::kSmallSize, eng::TextAnchor::MiddleCenter, S::kTextMuted);
    S::Place(hint, kTop, {0.0f, -24.0f}, {960.0f, 60.0f});
    hint->shadow = false;
}

GameObject* TabContent(GameObject* card, const char* name) {
    RectTransform* r = S::Fill(card, name);
    return r->gameObject();
}

// One day of the calendar: caption, reward picture, amount, the claimed mark.
ListDailyLogin* DayTile(GameObject* parent, int day, vec2 at, vec2 size, DailyLoginUI& calendar) {
    RectTransform* r = S::Node(parent, "Day" + std::to_string(day));
    S::Place(r, kTop, at, size);
    GameObject* go = r->gameObject();
    auto* tile = go->AddComponent<ListDailyLogin>();
    tile->buttonImage = go->AddComponent<eng::UiImage>();
    tile->buttonImage->type = eng::UiImageType::Sliced;
    // Reads a sprite that Calendar has already set; called earlier, the tile would start with an
    // empty background. Day 7 has its own set of three looks.
    tile->buttonImage->sprite = day == 7 ? calendar.lockedSpriteDay7 : calendar.lockedSprite;
    tile->buttonsClaim = go->AddComponent<eng::UiButton>();
    // White keeps a disabled button undimmed, so the locked and claimed sprites show in their own
    // colours.
    tile->buttonsClaim->disabledColor = vec4(1.0f);

    eng::UiText* caption = S::Label(go, "labelDay", S::Text("lbl_day") + " " + std::to_string(day), 46.0f);
    S::Place(caption, kTop, {0.0f, -18.0f}, {size.x - 140.0f, 60.0f});  // clear of the claimed stamp
    // The caption goes into the calendar's list here, while Calendar itself stores the returned
    // tile. Both happen once per day in day order, so the same index in labelDay and
    // listDailyLogin means the same day: index 0 is day 1.
    calendar.labelDay.push_back(caption);

    const bool wide = day == 7;
    // Day 7 is a wide tile with the picture left of the centre and the amount to its right; the
    // other days stack caption, picture and amount.
    const float iconSize = wide ? 170.0f : 150.0f;
    tile->rewardsIcon = S::Icon(go, "rewardsIcon", S::CoinSprite(), {iconSize, iconSize});
    S::Place(tile->rewardsIcon, {0.5f, 0.5f}, {wide ? -170.0f : 0.0f, wide ? -14.0f : 4.0f});
    tile->labelValue = S::Label(go, "labelValue", "", wide ? 64.0f : 48.0f, eng::TextAnchor::MiddleCenter, S::kGold);
    if (wide)
        S::Place(tile->labelValue, {0.5f, 0.5f}, {130.0f, -14.0f}, {460.0f, 90.0f});
    else
        S::Place(tile->labelValue, {0.5f, 0.0f}, {0.0f, 22.0f}, {size.x - 30.0f, 64.0f});
    // The pivot's y matches the anchor's y in either layout. On a small tile the amount therefore
    // spans 22 to 86 above the lower edge.
    tile->labelValue->GetComponent<RectTransform>()->pivot = {0.5f, wide ? 0.5f : 0.0f};
    if (wide) S::IconWithLabel(go, tile->rewardsIcon, tile->labelValue, 40.0f, 40.0f);

    eng::UiImage* mark = S::Icon(go, "claimedIcon", ProgressionTemplates::OwnedIcon(128), {84.0f, 84.0f});
    S::Place(mark, {1.0f, 1.0f}, {22.0f, 22.0f});  // a stamp over the corner, clear of the caption
    tile->claimedIcon = mark->gameObject();
    tile->claimedIcon->SetActive(false);

    // The tile gets the three possible reward pictures up front; the coin set in rewardsIcon above
    // is just its starting picture.
    tile->coinIcon = S::CoinSprite();
    tile->gemIcon = S::GemSprite();
    tile->randomGyroIcon = ProgressionTemplates::MysteryGyroIcon();
    return tile;
}

// A sliced sprite keeps its corners and stretches its middle. With a radius of 40 on 112 pixels,
// 32 remain in the middle, so one small sprite serves both the 300 by 380 tiles and the 940 by 330
// one.
eng::SpritePtr DaySprite(vec4 fill, vec4 border) { return eng::SpriteFactory::RoundedRect(112, 112, 40.0f, fill, 6.0f, border); }

void Calendar(GameObject* content, DailyLoginUI& calendar) {
    calendar.lockedSprite = DaySprite(S::Hex(0x6F86C8), S::Hex(0xA9B9E8));
    calendar.canClaimedSprite = DaySprite(S::kPrimary, S::kAccent);
    calendar.claimedSprite = DaySprite(S::Hex(0x2E9E5B), S::Hex(0x8CE3AE));
    calendar.lockedSpriteDay7 = DaySprite(S::Hex(0x9A7FD6), S::Hex(0xD5C4FF));
    calendar.canClaimedSpriteDay7 = DaySprite(S::Hex(0xFFB020), S::Hex(0xFFF1B0));
    calendar.claimedSpriteDay7 = DaySprite(S::Hex(0x2E9E5B), S::kGold);

    Hint(content, "REWARDS_LOGIN_HINT");
    const vec2 tile{300.0f, 380.0f};
    for (int i = 0; i < 6; ++i) {
        // The column i % 3 runs 0, 1, 2 and gives x of -320, 0 and 320; tiles 300 wide leave gaps
        // of 20.
        const float x = (static_cast<float>(i % 3) - 1.0f) * 320.0f;
        // Integer division picks the row: day 5 has i = 4, so row 1 and y = -110 - 410 = -520.
        // Tiles 380 high leave 30 between rows.
        const float y = -110.0f - static_cast<float>(i / 3) * 410.0f;
        calendar.listDailyLogin.push_back(DayTile(content, i + 1, {x, y}, tile, calendar));
    }
    // Day 7 takes the next row step, -110 - 2 * 410 = -930. Its width of 940 equals three tiles
    // and their two gaps. It is pushed last to keep the list in day order.
    calendar.listDailyLogin.push_back(DayTile(content, 7, {0.0f, -930.0f}, {940.0f, 330.0f}, calendar));
}

ConfettiBurst* Confetti(GameObject* root, const char* name, float x) {
    RectTransform* r = S::Node(root, name);
    // Equal anchors pin the burst to a point at a fraction of the screen's width, so the size set
    // below is absolute. The fractions 0.22 and 0.78 mirror each other about the middle.
    r->anchorMin = r->anchorMax = {x, 0.0f};
    r->pivot = {0.5f, 0.0f};
    r->SetSize({200.0f, 40.0f}).SetPosition({0.0f, 40.0f});
    return r->gameObject()->AddComponent<ConfettiBurst>();
}

}  // namespace

GameObject* ProgressionTemplates::BuildRewards(eng::Scene& scene) {
    GameObject* root = S::ScreenRoot(scene, "Rewards");
    auto* screen = root->AddComponent<UIReward>();
    Backdrop(root);
    Header(root, *screen);

    // Headers 336 wide, set 350 apart, leave 14 between neighbours.
    const Tab achievements = TabHeader(root, "tabAchievementButton", "REWARDS_TAB_ACHIEVEMENTS",
                                       GameIcon::Trophy, -350.0f);
    const Tab quests = TabHeader(root, "tabDailyQuestButton", "REWARDS_TAB_DAILY_QUESTS", GameIcon::Star, 0.0f);
    const Tab login = TabHeader(root, "tabDailyLoginButton", "REWARDS_TAB_DAILY_LOGIN", GameIcon::Gift, 350.0f);
    // Plain and selected captions go in together: they lie on the same spot, so a difference in
    // size between them would show as a jump when a tab is chosen.
    S::ShareSize({achievements.caption, achievements.selectedCaption, quests.caption, quests.selectedCaption,
                  login.caption, login.selectedCaption});
    screen->tabAchievementButton = achievements.button;
    screen->tabAchievementButtonSelected = achievements.selected;
    screen->notifAchievementButtonSelected = achievements.dot;
    screen->tabDailyQuestButton = quests.button;
    screen->tabDailyQuestButtonSelected = quests.selected;
    screen->notifDailyQuestButtonSelected = quests.dot;
    screen->tabDailyLoginButton = login.button;
    screen->tabDailyLoginButtonSelected = login.selected;
    screen->notifDailyLoginButtonSelected = login.dot;

    eng::UiImage* card = S::Card(root, "ContentCard");
    S::Place(card, kTop, {0.0f, -392.0f}, {1044.0f, 1500.0f});
    GameObject* cardObject = card->gameObject();

    GameObject* achievementContent = TabContent(cardObject, "achievementUI");
    screen->achievementUI = achievementContent->AddComponent<AchievementUI>();
    screen->achievementUI->parentList = &ScrollList(achievementContent, 20.0f)->transform();
    // The path must already be registered, which RegisterProgressionScreens does for both row
    // templates loaded here.
    screen->achievementUI->templateAchievementList = eng::Resources::Get().Load(kAchievementRow);

    GameObject* questContent = TabContent(cardObject, "dailyQuestUI");
    Hint(questContent, "REWARDS_QUEST_HINT");
    screen->dailyQuestUI = questContent->AddComponent<DailyQuestUI>();
    // The larger top inset keeps the list below the hint, which is placed 24 down and is 60 high,
    // so it ends at 84 at the lowest.
    screen->dailyQuestUI->parentList = &ScrollList(questContent, 100.0f)->transform();
    screen->dailyQuestUI->templateDailyQuestList = eng::Resources::Get().Load(kDailyQuestRow);

    GameObject* loginContent = TabContent(cardObject, "dailyLoginUI");
    screen->dailyLoginUI = loginContent->AddComponent<DailyLoginUI>();
    Calendar(loginContent, *screen->dailyLoginUI);

    screen->confetti = {Confetti(root, "ConfettiLeft", 0.22f), Confetti(root, "ConfettiRight", 0.78f)};
    // Both clips refer to the card by the name given to S::Card above; rename one and the other
    // must follow.
    screen->anim = S::AddShowHide(root, S::ShowClip("rewardsShow", 0.3f, "ContentCard"),
                                  S::HideClip("rewardsHide", 0.25f, "ContentCard"));
    // The daily quests show until a tab is chosen.
    achievementContent->SetActive(false);
    loginContent->SetActive(false);
    // TabHeader leaves its selected look hidden, so the header of the one content still active is
    // lit here. To open on another tab, change this line and the two hidden contents together.
    quests.selected->SetActive(true);
    return root;
}
