// The list rows of the shop and the rewards screen, and the registration of the progression
// screens.
#include "game/content/ui/RowsTemplates.h"

#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/content/ui/TemplateNames.h"
#include "game/progression/ListAchievement.h"
#include "game/progression/ListDailyQuest.h"
#include "game/progression/UIGyroList.h"

// Registers the builders of the progression screens and rows under their resource paths, and
// builds the row templates themselves. The rewards screen loads its two row templates by these
// paths, so registration has to come before that screen is built. Achievement and quest rows share
// one layout, filled in by FillRewardRow through the base type RewardRowView, while the gyro row
// has its own because the whole row is a button. Builders leave names and amounts empty, set a
// neutral starting look and store the alternative sprites on the row component.
void RegisterProgressionScreens(eng::Resources& resources) {
    resources.Register("Prefabs/UI/GyroMenu", ProgressionTemplates::BuildGyroMenu);
    resources.Register("Prefabs/UI/Rewards", ProgressionTemplates::BuildRewards);
    resources.Register("Prefabs/UI/InGameNotification", ProgressionTemplates::BuildInGameNotification);
    resources.Register(ProgressionTemplates::kGyroRow, ProgressionTemplates::BuildGyroRow);
    resources.Register(ProgressionTemplates::kAchievementRow, ProgressionTemplates::BuildAchievementRow);
    resources.Register(ProgressionTemplates::kDailyQuestRow, ProgressionTemplates::BuildDailyQuestRow);
}

namespace {

// Used sliced: on 96 pixels with a radius of 30 the corners keep their shape and the 36 in the
// middle stretch to the row or button. A border of 0 gives no rim.
eng::SpritePtr RowSprite(vec4 fill, float border, vec4 borderColor) {
    return eng::SpriteFactory::RoundedRect(96, 96, 30.0f, fill, border, borderColor);
}

// Anchored across the parent's top edge, so a width of 0 means the full width of the list and only
// the height is fixed. It adds the RectTransform itself, so it runs before the image and children
// that are laid out against it.
RectTransform* RowRoot(GameObject* root, float height) {
    auto* r = root->AddComponent<RectTransform>();
    r->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f}).SetPivot({0.5f, 1.0f}).SetSize({0.0f, height});
    return r;
}

// A small rounded tag with a caption (and an optional icon at its left).
GameObject* Tag(GameObject* parent, const std::string& name, const std::string& caption, vec4 fill, vec2 size,
                eng::SpritePtr icon = nullptr) {
    // A radius of half the height makes the ends full half circles, for example 26 on a tag 52
    // high.
    eng::UiImage* pill = S::Panel(parent, name, fill, size.y * 0.5f);
    pill->raycastTarget = false;
    pill->GetComponent<RectTransform>()->SetSize(size);
    GameObject* go = pill->gameObject();
    float left = 14.0f;
    if (icon) {
        eng::UiImage* image = S::Icon(go, "Icon", std::move(icon), {size.y * 0.72f, size.y * 0.72f});
        S::Place(image, {0.0f, 0.5f}, {12.0f, 0.0f});
        // The caption starts after the icon: on a tag 52 high the icon is 37.44 wide, so the text
        // area begins at 55.44. The 18 covers the icon's inset of 12 and a gap of 6. Without an
        // icon the inset stays 14, the same as on the right.
        left = size.y * 0.72f + 18.0f;
    }
    eng::UiText* text = S::Label(go, "Caption", caption, size.y * 0.5f, eng::TextAnchor::MiddleCenter);
    text->GetComponent<RectTransform>()->Stretch(left, 0, 14, 0);
    return go;
}

// Achievement and quest rows: icon well, name, progress text and bar, reward, claim button.
void FillRewardRow(GameObject* root, RewardRowView* row, GameIcon glyph) {
    RowRoot(root, 200.0f);
    eng::UiImage* back = root->AddComponent<eng::UiImage>();
    back->sprite = RowSprite(S::kPanelDark, 4.0f, S::Hex(0x27407F));
    back->type = eng::UiImageType::Sliced;
    // The backing ignores the pointer, so a drag that starts on it can reach the scrolling
    // viewport behind the row.
    back->raycastTarget = false;

    eng::UiImage* well = S::Icon(root, "Well", eng::SpriteFactory::Circle(136, vec4(1.0f), 6.0f, S::kPanelBorder),
                                 {136.0f, 136.0f}, S::kPanelLight);
    S::Place(well, {0.0f, 0.5f}, {24.0f, 0.0f});
    eng::UiImage* symbol = S::Icon(well->gameObject(), "Glyph", GameIcons::Make(glyph, 96), {80.0f, 80.0f},
                                   S::kAccent);
    S::Place(symbol, {0.5f, 0.5f}, {0.0f, 0.0f});

    row->labelName = S::Label(root, "labelName", "", 44.0f, eng::TextAnchor::MiddleLeft);
    // The left edge of 184 is the well's inset of 24, its width of 136 and another 24. The
    // progress text and bar use the same edge, so a change to the well means moving all three.
    S::Place(row->labelName, {0.0f, 1.0f}, {184.0f, -22.0f}, {440.0f, 64.0f});
    // A long name shrinks from 44 down to 28 at the least to fit its box.
    row->labelName->bestFit = true;
    row->labelName->minFontSize = 28.0f;

    S::Bar bar = S::ProgressBar(root, "Progress", {440.0f, 30.0f}, S::kAccent);
    bar.track->color = S::Hex(0x2C3D74);
    S::Place(bar.track, {0.0f, 0.0f}, {184.0f, 36.0f});
    row->progressFill = bar.fill;
    row->lableComplete = S::Label(root, "lableComplete", "", 32.0f, eng::TextAnchor::MiddleLeft, S::kTextMuted);
    // The bar spans 36 to 66 above the row's lower edge, so the text at 74 clears it by 8.
    S::Place(row->lableComplete, {0.0f, 0.0f}, {184.0f, 74.0f}, {440.0f, 44.0f});
    row->lableComplete->shadow = false;

    // The reward: its currency and quantity, above the claim button.
    row->iconItem = S::Icon(root, "iconItem", S::CoinSprite(), {58.0f, 58.0f});
    S::Place(row->iconItem, {1.0f, 1.0f}, {-194.0f, -18.0f});
    row->labelRewardQuantity = S::Label(root, "labelRewardQuantity", "", 42.0f, eng::TextAnchor::MiddleLeft, S::kGold);
    // Inset 24 and 164 wide, the quantity reaches 188 from the right edge; the currency icon sits
    // at 194, leaving 6 between them.
    S::Place(row->labelRewardQuantity, {1.0f, 1.0f}, {-24.0f, -16.0f}, {164.0f, 60.0f});
    row->coinIcon = S::CoinSprite();
    row->gemIcon = S::GemSprite();

    row->lockedSprite = RowSprite(S::Hex(0x3A4766), 0.0f, vec4(0.0f));
    row->canClaimedSprite = RowSprite(S::kPrimary, 5.0f, S::kAccent);
    row->claimedSprite = RowSprite(S::Hex(0x1E6B3F), 0.0f, vec4(0.0f));
    RectTransform* buttonRect = S::Node(root, "button");
    // The button's top is at 22 + 96 = 118. In a row 200 high the quantity's box ends at 200 - 16
    // - 60 = 124, so the two stay 6 apart.
    S::Place(buttonRect, {1.0f, 0.0f}, {-24.0f, 22.0f}, {250.0f, 96.0f});
    row->buttonImage = buttonRect->gameObject()->AddComponent<eng::UiImage>();
    // Copies the sprite, so lockedSprite has to be set first. Together with the in-progress
    // caption and the hidden mark below, the row starts in one consistent state: not yet
    // claimable.
    row->buttonImage->sprite = row->lockedSprite;
    row->buttonImage->type = eng::UiImageType::Sliced;
    row->button = buttonRect->gameObject()->AddComponent<eng::UiButton>();
    row->button->disabledColor = vec4(1.0f);  // the three looks say it; no extra dimming
    row->buttonCaption = S::Label(buttonRect->gameObject(), "Caption", S::Text("REWARDS_IN_PROGRESS"), 38.0f);
    row->buttonCaption->GetComponent<RectTransform>()->Stretch(14, 4, 14, 4);
    row->buttonCaption->horizontalOverflow = eng::HorizontalWrap::Overflow;  // shrinks to one line

    row->claimedIcon = S::Icon(buttonRect->gameObject(), "claimedIcon", ProgressionTemplates::OwnedIcon(),
                               {58.0f, 58.0f})->gameObject();
    S::Place(row->claimedIcon->GetComponent<RectTransform>(), {1.0f, 1.0f}, {18.0f, 22.0f});
    row->claimedIcon->SetActive(false);
}

// Row must derive from RewardRowView, because its pointer is passed on as one. The component is
// added before the layout is built, as FillRewardRow stores the parts it makes in it.
template <class Row>
GameObject* BuildRewardRow(eng::Scene& scene, const char* name, GameIcon glyph) {
    GameObject* root = scene.CreateObject(name);
    FillRewardRow(root, root->AddComponent<Row>(), glyph);
    return root;
}

}  // namespace

GameObject* ProgressionTemplates::BuildAchievementRow(eng::Scene& scene) {
    return BuildRewardRow<ListAchievement>(scene, "ListAchievement", GameIcon::Trophy);
}

GameObject* ProgressionTemplates::BuildDailyQuestRow(eng::Scene& scene) {
    return BuildRewardRow<ListDailyQuest>(scene, "ListDailyQuest", GameIcon::Star);
}

GameObject* ProgressionTemplates::BuildGyroRow(eng::Scene& scene) {
    GameObject* root = scene.CreateObject("UIGyroList");
    RowRoot(root, 150.0f);
    auto* row = root->AddComponent<UIGyroList>();
    // The three looks are stored before buttonImage takes the first of them. The selected one also
    // has a rim of 9 instead of 4, so it stands out by more than its colour.
    row->unselect = RowSprite(S::kPanelDark, 4.0f, S::Hex(0x27407F));
    row->alreadyOwned = RowSprite(S::Hex(0x21408A), 4.0f, S::kPanelBorder);
    row->selected = RowSprite(S::kPanelLight, 9.0f, S::kAccent);
    row->buttonImage = root->AddComponent<eng::UiImage>();
    row->buttonImage->sprite = row->unselect;
    row->buttonImage->type = eng::UiImageType::Sliced;
    // The button sits on the root beside the row's own image, so a press anywhere on that image
    // counts, unlike in the reward rows.
    row->button = root->AddComponent<eng::UiButton>();

    // The disc is drawn white so that the tint alone decides its colour and its opacity of 0.85.
    eng::UiImage* well = S::Icon(root, "Well", eng::SpriteFactory::Circle(128, vec4(1.0f)), {122.0f, 122.0f},
                                 S::Hex(0x0A1433, 0.85f));
    S::Place(well, {0.0f, 0.5f}, {18.0f, 0.0f});
    // No picture yet, since the template stands for any gyro. At 118 it leaves a rim of 2 inside
    // the 122 wide well.
    row->gyroIcon = S::Icon(well->gameObject(), "gyroIcon", nullptr, {118.0f, 118.0f});
    S::Place(row->gyroIcon, {0.5f, 0.5f}, {0.0f, 0.0f});

    row->labelGyroName = S::Label(root, "labelGyroName", "", 46.0f, eng::TextAnchor::MiddleLeft);
    S::Place(row->labelGyroName, {0.0f, 1.0f}, {164.0f, -14.0f}, {540.0f, 64.0f});
    row->itemIcon = S::Icon(root, "itemIcon", S::CoinSprite(), {52.0f, 52.0f});
    S::Place(row->itemIcon, {0.0f, 0.0f}, {164.0f, 20.0f});
    row->labelPrice = S::Label(root, "labelPrice", "", 42.0f, eng::TextAnchor::MiddleLeft, S::kGold);
    // The coin starts at 164 and is 52 wide, so the price at 228 follows after a gap of 12.
    S::Place(row->labelPrice, {0.0f, 0.0f}, {228.0f, 16.0f}, {300.0f, 60.0f});

    row->fullyUpgraded = Tag(root, "fullyUpgraded", S::Text("SHOP_FULLY_UPGRADED"), S::Hex(0xB8860B), {250.0f, 52.0f},
                             eng::SpriteFactory::Star(64));
    // Lies on the same spot as the coin and price, so it starts hidden; showing it means hiding
    // those two.
    S::Place(row->fullyUpgraded->GetComponent<RectTransform>(), {0.0f, 0.0f}, {164.0f, 18.0f});
    row->fullyUpgraded->SetActive(false);
    row->equipped = Tag(root, "equipped", S::Text("SHOP_EQUIPPED"), S::kPositive, {250.0f, 60.0f},
                        GameIcons::Make(GameIcon::Check, 64));
    S::Place(row->equipped->GetComponent<RectTransform>(), {1.0f, 0.5f}, {-28.0f, 0.0f});
    row->equipped->SetActive(false);
    return root;
}
