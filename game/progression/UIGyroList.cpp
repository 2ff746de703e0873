/*
 * Shows one gyro in the shop list and reports its selection to the menu. SetData fills in the
 * model's data once, while Disable repaints what changes with the profile: ownership, the equipped
 * badge and the background. The selection itself lives in the UIGyroMenu above the row.
 */
#include "game/progression/UIGyroList.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/battle/AudioManager.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/ProfileProperties.h"
#include "game/core/ResourceManager.h"
#include "game/data/DatabaseManager.h"
#include "game/progression/UIGyroMenu.h"
#include "game/ui/UIButtons.h"

namespace {

eng::SpritePtr Sprite(const std::string& name) {
    ResourceManager* resources = ResourceManager::Instance();
    return resources ? resources->GetSprite(name) : nullptr;
}

void SetActive(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void UIGyroList::Start() {
    UIButtons::Wire(button, this, &UIGyroList::ClickGyro);
}

UIGyroMenu* UIGyroList::Menu() const { return gameObject()->GetComponentInParent<UIGyroMenu>(); }

int32_t UIGyroList::ModelRank() const { return pGyro.rank ? pGyro.rank->ID() : 0; }

void UIGyroList::SetData(const std::string& id) {
    gyroId = id;
    DatabaseManager* db = DatabaseManager::Instance();
    // An unknown id leaves a default model, whose rank may be null; ModelRank then gives 0.
    pGyro = (db ? db->GetPGyroByID(id) : std::nullopt).value_or(P_Gyro{});

    // Back to the plain look first, as the branch below only changes rows of a higher rank.
    SetActive(fullyUpgraded, false);
    if (itemIcon) itemIcon->gameObject()->SetActive(true);
    if (labelPrice) labelPrice->gameObject()->SetActive(true);

    rankId = ModelRank();
    // A model of rank 3 is shown as "LV2", with the upgraded marker in place of its price and
    // currency icon.
    if (rankId > 1) {
        rankId = 2;
        if (itemIcon) {
            itemIcon->sprite = Sprite("IM087");
            itemIcon->gameObject()->SetActive(false);
        }
        SetActive(fullyUpgraded, true);
        if (labelPrice) labelPrice->gameObject()->SetActive(false);
    }

    if (labelGyroName) labelGyroName->text = pGyro.name() + " LV" + std::to_string(rankId);
    if (labelPrice) labelPrice->text = std::to_string(pGyro.price);
    if (gyroIcon) gyroIcon->sprite = Sprite(gyroId);
}

// Despite its name it disables nothing: it repaints the row for the given ownership and may be
// called repeatedly.
void UIGyroList::Disable(bool owned) {
    isOwned = owned;
    ProfileProperties* gm = ProfileProperties::Instance();
    SetActive(equipped, gm && gyroId == gm->GyroIdEquipped());
    if (buttonImage) buttonImage->sprite = owned ? alreadyOwned : unselect;
    if (itemIcon) itemIcon->sprite = Sprite(owned ? "IM087" : "IM001");
    UIGyroMenu* menu = Menu();
    // Comes after the ownership sprite so that the selected look wins. The menu must therefore
    // record its selection before it repaints the rows.
    if (menu && menu->SelectedRow() == this && buttonImage) buttonImage->sprite = selected;
}

void UIGyroList::ClickGyro() {
    UIButtons::Feedback();
    SelectGyro();
}

// The path without the click feedback, which the menu's refresh uses to select the equipped gyro.
void UIGyroList::SelectGyro() {
    if (buttonImage) buttonImage->sprite = selected;
    if (UIGyroMenu* menu = Menu()) menu->ChangeSelectedGyro(this);
}
