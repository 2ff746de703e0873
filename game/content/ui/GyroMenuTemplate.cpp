// The gyro shop: the header with Back and the balances, the list of gyros in a card, the open
// middle where the selected gyro stands on the home stage with its name and rank, and the action
// card (buy or upgrade, equip, the free video offers).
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
#include "game/progression/UIGyroMenu.h"

namespace {

constexpr vec2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f}, kTop{0.5f, 1.0f};

eng::UiText* Chip(GameObject* parent, const char* name, eng::SpritePtr icon, float y) {
    eng::UiText* amount = S::CurrencyChip(parent, name, std::move(icon), {290.0f, 76.0f});
    S::Place(amount->transform().parent()->gameObject()->GetComponent<RectTransform>(), kTopRight, {-34.0f, y});
    return amount;
}

// Opaque bands over the home screen above and below the stage, so that only the display gyro
// shows through in the middle.
constexpr float kListHeight = 600.0f;

void Backdrops(GameObject* root) {
    auto band = [root](const char* name, bool top, float height) {
        eng::UiImage* image = S::Flat(root, name, vec4(1.0f));
        image->sprite = top ? eng::SpriteFactory::Gradient(8, 64, S::Hex(0x0D1A45), S::Hex(0x0A1538))
                            : eng::SpriteFactory::Gradient(8, 64, S::Hex(0x0A1538), S::Hex(0x070F2E));
        RectTransform* r = image->GetComponent<RectTransform>();
        r->SetAnchors({0.0f, top ? 1.0f : 0.0f}, {1.0f, top ? 1.0f : 0.0f}).SetPivot({0.5f, top ? 1.0f : 0.0f});
        r->SetSize({0.0f, height});
    };
    band("TopBand", true, 214.0f + kListHeight + 16.0f);
    band("BottomBand", false, 670.0f);
}

void Header(GameObject* root, UIGyroMenu& menu) {
    eng::UiImage* bar = S::Flat(root, "Header", vec4(1.0f));
    bar->sprite = eng::SpriteFactory::Gradient(8, 64, S::Hex(0x16275C), S::Hex(0x0D1A45));
    RectTransform* r = bar->GetComponent<RectTransform>();
    r->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f}).SetPivot({0.5f, 1.0f}).SetSize({0.0f, 196.0f});
    GameObject* go = bar->gameObject();
    eng::UiImage* edge = S::Flat(go, "Edge", S::kPanelBorder);
    edge->GetComponent<RectTransform>()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f}).SetPivot({0.5f, 0.0f}).SetSize({0.0f, 5.0f});

    menu.closeButton = S::IconButton(go, "closeButton", GameIcon::Back, S::ButtonKind::Neutral, 130.0f);
    S::Place(menu.closeButton, {0.0f, 0.5f}, {34.0f, 0.0f});
    eng::UiText* title = S::Label(go, "Title", S::Text("SHOP_TITLE"), 76.0f, eng::TextAnchor::MiddleLeft, S::kAccent);
    S::Place(title, {0.0f, 0.5f}, {196.0f, 0.0f}, {480.0f, 110.0f});
    menu.labelBit = Chip(go, "Bit", S::CoinSprite(), -14.0f);
    menu.labelCrystal = Chip(go, "Crystal", S::GemSprite(), -104.0f);
}

void GyroList(GameObject* root, UIGyroMenu& menu) {
    eng::UiImage* card = S::Card(root, "ListCard");
    // Down to just above the display gyro on the stage: the list takes all the height it has.
    S::Place(card, kTop, {0.0f, -214.0f}, {1044.0f, kListHeight});
    eng::RectTransform* viewport = S::Fill(card->gameObject(), "Viewport", 14, 16, 14, 16);
    auto* hit = viewport->gameObject()->AddComponent<eng::UiImage>();
    hit->color = vec4(0.0f);  // gaps between rows can be dragged too
    viewport->gameObject()->AddComponent<eng::UiRectMask>();
    auto* scroll = viewport->gameObject()->AddComponent<eng::UiScrollView>();
    eng::RectTransform* content = S::Node(viewport->gameObject(), "listGyroParent");
    auto* layout = content->gameObject()->AddComponent<eng::UiVerticalLayout>();
    layout->spacing = 12.0f;
    layout->paddingTop = layout->paddingBottom = 4.0f;
    scroll->content = eng::Ref<eng::RectTransform>(content);
    menu.listGyroParent = content;
    menu.uiGyroListTemplate = eng::Resources::Get().Load(ProgressionTemplates::kGyroRow);
}

// The selected gyro's name and rank: a bar under the stage, above the actions, so that it never
// stands in front of the display gyro; the stats stand on it.
constexpr float kInfoBottom = 540.0f, kInfoHeight = 116.0f, kStatsBottom = kInfoBottom + kInfoHeight + 8.0f;
void InfoCard(GameObject* root, UIGyroMenu& menu) {
    eng::UiImage* card = S::Panel(root, "InfoCard", S::Hex(0x0D1A45, 0.88f), 32.0f, 4.0f, S::Hex(0x3D5FB8));
    S::Place(card, {0.5f, 0.0f}, {0.0f, kInfoBottom}, {1044.0f, kInfoHeight});
    GameObject* go = card->gameObject();
    menu.labelGyroName = S::Label(go, "labelGyroName", "", 58.0f, eng::TextAnchor::MiddleLeft);
    menu.labelGyroName->GetComponent<RectTransform>()->Stretch(32, 8, 260, 8);
    menu.labelGyroName->bestFit = true;
    menu.labelGyroName->minFontSize = 32.0f;
    menu.gyroRankTag = S::Panel(go, "gyroRankTag", S::Hex(0x7AC943), 30.0f);
    menu.gyroRankTag->raycastTarget = false;
    S::Place(menu.gyroRankTag, {1.0f, 0.5f}, {-28.0f, 0.0f}, {200.0f, 66.0f});
    menu.labelGyroRank = S::Label(menu.gyroRankTag->gameObject(), "labelGyroRank", "", 40.0f);
    menu.labelGyroRank->GetComponent<RectTransform>()->Stretch(8, 0, 8, 0);
}

// Four labelled bars in one row along the foot of the stage, each under its name, low enough to
// leave the display gyro's rim clear: the selected gyro's weight, speed, attack and armour, with
// the Giga form's value in pale behind a Kilo form's (the line under the bars says so).
constexpr float kStatsHeight = 92.0f, kStatSlot = 254.0f, kStatWidth = 230.0f;
void StatsCard(GameObject* root, UIGyroMenu& menu) {
    eng::UiImage* card = S::Panel(root, "StatsCard", S::Hex(0x0D1A45, 0.82f), 24.0f, 3.0f, S::Hex(0x3D5FB8));
    S::Place(card, {0.5f, 0.0f}, {0.0f, kStatsBottom}, {1044.0f, kStatsHeight});
    GameObject* go = card->gameObject();
    const char* keys[] = {"SHOP_STAT_WEIGHT", "SHOP_STAT_SPEED", "SHOP_STAT_ATTACK", "SHOP_STAT_ARMOR"};
    const vec4 colors[] = {S::Hex(0xFF9F43), S::Hex(0x4FD1FF), S::Hex(0xFF5C7A), S::Hex(0x7AC943)};
    for (int i = 0; i < 4; ++i) {
        const float x = 20.0f + kStatSlot * static_cast<float>(i);
        eng::UiText* label = S::Label(go, keys[i], S::Text(keys[i]), 26.0f, eng::TextAnchor::MiddleLeft, S::kTextMuted);
        S::Place(label, kTopLeft, {x, -4.0f}, {kStatWidth, 32.0f});
        label->bestFit = true;
        label->minFontSize = 18.0f;
        eng::UiImage* track = S::Panel(go, std::string(keys[i]) + "_track", S::Hex(0x1E2C5E), 8.0f);
        S::Place(track, kTopLeft, {x, -38.0f}, {kStatWidth, 16.0f});
        auto bar = [&](const char* name, vec4 color) {
            eng::UiImage* b = S::Panel(track->gameObject(), name, color, 8.0f);
            b->GetComponent<RectTransform>()->Stretch(0, 0, 0, 0);
            b->fillMethod = eng::FillMethod::Horizontal;
            b->fillAmount = 0.0f;
            b->raycastTarget = false;
            return b;
        };
        UIGyroMenu::StatBar sb;
        sb.giga = bar("giga", glm::vec4(glm::vec3(colors[i]), 0.35f));
        sb.value = bar("value", colors[i]);
        menu.statBars.push_back(sb);
    }
    eng::UiText* hint = S::Label(go, "statGigaHint", S::Text("SHOP_STAT_GIGA"), 22.0f, eng::TextAnchor::MiddleRight,
                                 S::kTextMuted, false);
    S::Place(hint, kTopRight, {-24.0f, -58.0f}, {700.0f, 28.0f});
    hint->bestFit = true;
    hint->minFontSize = 16.0f;
    menu.statGigaHint = hint->gameObject();
}

// A price inside a button's face: the currency icon and the amount, under the caption.
eng::UiText* PriceOn(GameObject* face, eng::SpritePtr icon, vec4 color) {
    RectTransform* holder = S::Node(face, "Price");
    S::Place(holder, {0.5f, 0.0f}, {0.0f, 16.0f}, {320.0f, 66.0f});
    eng::UiImage* image = S::Icon(holder->gameObject(), "Icon", std::move(icon), {58.0f, 58.0f});
    S::Place(image, {0.0f, 0.5f}, {34.0f, 0.0f});
    eng::UiText* amount = S::Label(holder->gameObject(), "Amount", "0", 52.0f, eng::TextAnchor::MiddleLeft, color);
    amount->GetComponent<RectTransform>()->Stretch(104, 0, 0, 0);
    return amount;
}

GameObject* FaceOf(eng::UiButton* button) { return button->transform().GetChild(0)->gameObject(); }

// A chunky action button with a caption on its upper half and a price under it.
eng::UiButton* PriceButton(GameObject* parent, const char* name, const std::string& caption, S::ButtonKind kind,
                           eng::SpritePtr icon, eng::UiText** price) {
    eng::UiButton* button = S::Button(parent, name, caption, kind, {500.0f, 190.0f}, 54.0f);
    eng::UiText* text = S::CaptionOf(button);
    text->GetComponent<RectTransform>()->SetAnchors({0.0f, 0.5f}, {1.0f, 1.0f}).SetOffsets({16.0f, 0.0f}, {-16.0f, -8.0f});
    *price = PriceOn(FaceOf(button), std::move(icon), kind == S::ButtonKind::Accent ? S::Hex(0x3A2400) : S::kText);
    if (kind == S::ButtonKind::Accent) (*price)->shadow = false;
    return button;
}

// A plate in the place of a button that cannot act: grey, with a caption and optional price.
GameObject* Plate(GameObject* parent, const char* name, const std::string& caption, vec4 fill, vec2 size,
                  eng::SpritePtr icon = nullptr, eng::UiText** price = nullptr) {
    eng::UiImage* plate = S::Panel(parent, name, fill, 44.0f, 5.0f, S::Hex(0x9AA6C4));
    plate->GetComponent<RectTransform>()->SetSize(size);
    GameObject* go = plate->gameObject();  // an image: it blocks the button under it
    eng::UiText* text = S::Label(go, "Caption", caption, 46.0f);
    if (price) {
        text->GetComponent<RectTransform>()->SetAnchors({0.0f, 0.5f}, {1.0f, 1.0f}).SetOffsets({16.0f, 0.0f}, {-16.0f, -8.0f});
        *price = PriceOn(go, std::move(icon), S::kTextMuted);
    } else {
        text->GetComponent<RectTransform>()->Stretch(20, 0, 20, 0);
    }
    return go;
}

void Actions(GameObject* root, UIGyroMenu& menu) {
    eng::UiImage* card = S::Card(root, "ActionCard");
    S::Place(card, {0.5f, 0.0f}, {0.0f, 26.0f}, {1044.0f, 500.0f});
    GameObject* go = card->gameObject();
    const vec2 leftSlot{-255.0f, -40.0f}, rightSlot{275.0f, -40.0f};
    auto place = [&](RectTransform* r, vec2 at) { S::Place(r, kTop, at); };

    // Left: buy or upgrade, each covered by its short-of-currency look; the fully-upgraded
    // marker lies over all of them.
    menu.buyButton = PriceButton(go, "buyButton", S::Text("SHOP_BUY"), S::ButtonKind::Primary, S::CoinSprite(),
                                 &menu.labelCoinRequiment);
    place(menu.buyButton->GetComponent<RectTransform>(), leftSlot);
    menu.upgradeButton = PriceButton(go, "upgradeButton", S::Text("SHOP_UPGRADE"), S::ButtonKind::Accent, S::GemSprite(),
                                     &menu.labelCrystalRequiment);
    place(menu.upgradeButton->GetComponent<RectTransform>(), leftSlot);
    menu.notEnoughBuyButton = Plate(go, "notEnoughBuyButton", S::Text("SHOP_NOT_ENOUGH_BIT"), S::Hex(0x4A5575),
                                    {500.0f, 190.0f}, S::CoinSprite(), &menu.labelCoinRequimentNotEnough);
    place(menu.notEnoughBuyButton->GetComponent<RectTransform>(), leftSlot);
    menu.notEnoughUpgradeButton = Plate(go, "notEnoughUpgradeButton", S::Text("SHOP_NOT_ENOUGH_CRYSTAL"),
                                        S::Hex(0x4A5575), {500.0f, 190.0f}, S::GemSprite(),
                                        &menu.labelCrystalRequimentNotEnough);
    place(menu.notEnoughUpgradeButton->GetComponent<RectTransform>(), leftSlot);
    menu.fullUpgradeButton = Plate(go, "fullUpgradeButton", S::Text("SHOP_FULLY_UPGRADED"), S::Hex(0x8A6A12),
                                   {500.0f, 190.0f});
    place(menu.fullUpgradeButton->GetComponent<RectTransform>(), leftSlot);
    eng::UiImage* star = S::Icon(menu.fullUpgradeButton, "Star", eng::SpriteFactory::Star(96, S::kGold), {70.0f, 70.0f});
    S::Place(star, {0.0f, 0.5f}, {24.0f, 0.0f});
    S::IconWithLabel(menu.fullUpgradeButton, star,
                     menu.fullUpgradeButton->transform().GetChild(0)->gameObject()->GetComponent<eng::UiText>());

    // Right: equip, its look for a gyro not owned, and the equipped indicator.
    menu.equip = S::Button(go, "equip", S::Text("SHOP_EQUIP"), S::ButtonKind::Secondary, {460.0f, 190.0f}, 60.0f);
    place(menu.equip->GetComponent<RectTransform>(), rightSlot);
    menu.disabledEquip = Plate(go, "disabledEquip", S::Text("SHOP_EQUIP"), S::Hex(0x4A5575), {460.0f, 190.0f});
    place(menu.disabledEquip->GetComponent<RectTransform>(), rightSlot);
    eng::UiImage* lock = S::Icon(menu.disabledEquip, "Lock", GameIcons::Make(GameIcon::Lock, 96),
                                 {62.0f, 62.0f}, S::kTextMuted);
    S::Place(lock, {0.0f, 0.5f}, {30.0f, 0.0f});
    S::IconWithLabel(menu.disabledEquip, lock,
                     menu.disabledEquip->transform().GetChild(0)->gameObject()->GetComponent<eng::UiText>());
    menu.uquipped = S::Button(go, "uquipped", S::Text("SHOP_EQUIPPED"), S::ButtonKind::Positive, {460.0f, 190.0f}, 56.0f);
    place(menu.uquipped->GetComponent<RectTransform>(), rightSlot);
    eng::UiImage* check = S::Icon(FaceOf(menu.uquipped), "Check",
                                  GameIcons::Make(GameIcon::Check, 96), {60.0f, 60.0f});
    S::Place(check, {0.0f, 0.5f}, {24.0f, 0.0f});
    S::IconWithLabel(FaceOf(menu.uquipped), check, S::CaptionOf(menu.uquipped));

    // Below: the free offers, one at a time (a gyro not owned, or an upgrade of an owned one).
    auto freeOffer = [&](const char* name, const char* key) {
        eng::UiButton* b = S::Button(go, name, S::Text(key), S::ButtonKind::Positive, {960.0f, 170.0f}, 58.0f);
        S::Place(b, {0.5f, 0.0f}, {0.0f, 44.0f});
        b->GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
        eng::UiImage* video = S::Icon(FaceOf(b), "Video", GameIcons::Make(GameIcon::Video, 96),
                                      {84.0f, 84.0f});
        S::Place(video, {0.0f, 0.5f}, {60.0f, 0.0f});
        // The caption beside the video icon, clear of the hint at the right.
        S::IconWithLabel(FaceOf(b), video, S::CaptionOf(b), 40.0f, 316.0f, false);
        eng::UiText* hint = S::Label(FaceOf(b), "Hint", S::Text("SHOP_WATCH_VIDEO"), 32.0f, eng::TextAnchor::MiddleRight,
                                     S::Hex(0xDFFFE8));
        S::Place(hint, {1.0f, 0.5f}, {-36.0f, 0.0f}, {260.0f, 50.0f});
        b->gameObject()->SetActive(false);
        return b;
    };
    menu.freeGyroButton = freeOffer("freeGyroButton", "SHOP_FREE_GYRO");
    menu.freeUpgradeButton = freeOffer("freeUpgradeButton", "SHOP_FREE_UPGRADE");

    for (GameObject* o : {menu.buyButton->gameObject(), menu.upgradeButton->gameObject(), menu.notEnoughBuyButton,
                          menu.notEnoughUpgradeButton, menu.fullUpgradeButton, menu.disabledEquip,
                          menu.uquipped->gameObject()})
        o->SetActive(false);
}

}  // namespace

GameObject* ProgressionTemplates::BuildGyroMenu(eng::Scene& scene) {
    InstallIcons();
    GameObject* root = S::ScreenRoot(scene, "GyroMenu");
    auto* menu = root->AddComponent<UIGyroMenu>();
    Backdrops(root);
    Header(root, *menu);
    GyroList(root, *menu);
    InfoCard(root, *menu);
    StatsCard(root, *menu);
    Actions(root, *menu);
    menu->animator = S::AddShowHide(root, S::ShowClip("gyromenuShow", 0.3f), S::HideClip("gyromenuHide", 0.3f));
    return root;
}
