/*
 * Runs the gyro shop: it builds a row per model, shows the selected gyro's stats and buttons, and
 * carries out purchases, upgrades and equips against the profile. Init builds the rows, hidden,
 * and has to run before Refresh can show them. Changes of ownership go through UnlockGyro or
 * Equip, which write the profile and then start a refresh; that refresh selects the equipped gyro
 * again. Selecting a row leads to ChangeSelectedGyro, which sets the buttons and the model on the
 * stage. The sequences are not run by the menu itself, so they hold a reference and check it after
 * waiting.
 */
#include "game/progression/UIGyroMenu.h"

#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiText.h"
#include "game/battle/AudioManager.h"
#include "game/core/GameManagerCalls.h"
#include "game/core/Tarvo.h"
#include "game/data/DatabaseManager.h"
#include "game/data/ProfileProperties.h"
#include "game/progression/UIGyroList.h"
#include "game/services/GameAnalytics.h"
#include "game/services/SDKController.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIManager.h"
#include "game/core/Saturating.h"

namespace {

// Every shop event goes to the game analytics SDK as a design event valued at the gyro's price,
// then to the event analytics with the gyro's id.
void SendShopEvent(const char* name, const UIGyroList* row) {
    // Callers pass the result of a lookup, which may be null; no event is sent then.
    if (!row) return;
    GameAnalytics::NewDesignEvent(name, static_cast<double>(row->pGyro.price));
    SDKController::SendAnalyticEvent(name, "GyroId", row->gyroId);
}

AdsManager* Ads() {
    SDKController* sdk = SDKController::Instance();
    return sdk ? sdk->adsManager.Get() : nullptr;
}

// Empty both when there is no database and when the gyro has no evolution.
std::optional<B_GyroEvo> EvolutionOf(const std::string& kiloId) {
    DatabaseManager* db = DatabaseManager::Instance();
    return db ? db->GetBGyroEvoByKiloID(kiloId) : std::nullopt;
}

// The stat behind each bar, top to bottom. A switch rather than a table of member pointers: GCC 12's
// bounds sanitizer misreads an index into such a table and stops the asan build here.
constexpr size_t kStatBars = 4;
// The order must match the bars on the screen; an index past the third falls to Armor, so callers
// keep it below kStatBars.
int32_t StatOfBar(const B_GyroDetail& d, size_t bar) {
    switch (bar) {
        case 0: return d.Weight();
        case 1: return d.MSPD();
        case 2: return d.Attack();
        default: return d.Armor();
    }
}

}  // namespace

// Draws each bar as a share of the highest value any gyro has in that stat. The second fill shows
// the evolved form, and only for a rank 1 gyro that has one.
void UIGyroMenu::ShowStats(const std::string& gyroId) {
    auto* db = DatabaseManager::Instance();
    if (!db) return;
    const B_GyroDetail* row = nullptr;
    for (const B_GyroDetail& d : db->gyroDetails.Collections())
        if (d.ID() == gyroId) row = &d;
    const B_GyroDetail* giga = nullptr;
    if (row && row->Rank() == 1)
        if (auto evo = db->GetBGyroEvoByKiloID(gyroId))
            for (const B_GyroDetail& d : db->gyroDetails.Collections())
                if (d.ID() == evo->GigaID()) giga = &d;
    for (size_t i = 0; i < statBars.size() && i < kStatBars; ++i) {
        // Starting at 1 keeps the division below valid when a stat is 0 throughout. With a highest
        // value of 80, a stat of 60 fills 0.75.
        int32_t top = 1;
        for (const B_GyroDetail& d : db->gyroDetails.Collections()) top = std::max(top, StatOfBar(d, i));
        auto share = [&](const B_GyroDetail* d) {
            // No detail row means an empty bar; the clamp also turns a negative stat into 0.
            return d ? std::clamp(static_cast<float>(StatOfBar(*d, i)) / static_cast<float>(top), 0.0f, 1.0f) : 0.0f;
        };
        if (statBars[i].value) statBars[i].value->fillAmount = share(row);
        if (statBars[i].giga) statBars[i].giga->fillAmount = share(giga);
    }
    SetActive(statGigaHint, giga != nullptr);
}

// A model without a rank looks up "RANK_0" and leaves the tag's colour as it was.
void UIGyroMenu::ShowRank(const P_Gyro& model) {
    const int32_t rank = model.rank ? model.rank->ID() : 0;
    if (labelGyroRank) {
        DatabaseManager* db = DatabaseManager::Instance();
        const std::string key = "RANK_" + std::to_string(rank);
        labelGyroRank->text = db ? db->uis.GetContentByName(key) : key;
    }
    if (gyroRankTag && model.rank) {
        // "#F7931E" -> the tag's colour.
        const std::string& hex = model.rank->Color();
        // Other formats keep the previous colour. "#F7931E" splits into 247, 147 and 30, so about
        // 0.97, 0.58 and 0.12.
        if (hex.size() == 7 && hex[0] == '#') {
            const unsigned long rgb = std::strtoul(hex.c_str() + 1, nullptr, 16);
            gyroRankTag->color = {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
        }
    }
}

// ---- Links -------------------------------------------------------------------------------

void UIGyroMenu::Awake() {
    UIManager* ui = eng::FindObjectOfType<UIManager>(true);
    if (!ui) return;
    ui->uiGyroMenu = this;
    // These callbacks capture this, so OnDestroy has to clear them before the menu goes.
    ui->progression.gyroMenuInit = [this] { Init(); };
    ui->progression.gyroMenuShow = [this] { Show(); };
    ui->progression.gyroMenuHide = [this] { Hide(); };
}

void UIGyroMenu::OnDestroy() {
    UIManager* ui = eng::FindObjectOfType<UIManager>(true);
    // Another menu may have registered since; its links must survive this one's end.
    if (!ui || ui->uiGyroMenu != this) return;
    ui->uiGyroMenu = nullptr;
    ui->progression.gyroMenuInit = nullptr;
    ui->progression.gyroMenuShow = nullptr;
    ui->progression.gyroMenuHide = nullptr;
}

void UIGyroMenu::Start() {
    Wire(closeButton, &UIGyroMenu::Back);
    Wire(buyButton, &UIGyroMenu::Buy);
    Wire(upgradeButton, &UIGyroMenu::Upgrade);
    Wire(equip, &UIGyroMenu::Equip);
    Wire(freeGyroButton, &UIGyroMenu::FreeGyro);
    Wire(freeUpgradeButton, &UIGyroMenu::FreeUpgrade);
    ShopNotif = false;
}

void UIGyroMenu::Update() {
    // Whether a video is ready can change at any moment, so the free buttons are checked each
    // frame while a row is selected.
    if (selectedGyroList) checkAdActive();
}

// ---- Collection --------------------------------------------------------------------------

bool UIGyroMenu::Owns(const ProfileProperties& gm, const std::string& gyroId) {
    const std::vector<std::string>& owned = gm.GyroColledted();
    return std::find(owned.begin(), owned.end(), gyroId) != owned.end();
}

// Adds the gyro only if it is not owned yet, so repeated calls create no duplicates, but equips it
// either way.
void UIGyroMenu::AddAndEquip(ProfileProperties& gm, const std::string& gyroId) {
    if (gyroId.empty()) return;
    if (!Owns(gm, gyroId)) {
        if (gm.userData)
            gm.userData->gyroCollected.push_back(gyroId);  // saved by the equip below
        else {
            // Without userData the list is changed as a copy and stored through the setter.
            std::vector<std::string> owned = gm.GyroColledted();
            owned.push_back(gyroId);
            gm.SetGyroColledted(owned);
        }
    }
    gm.SetGyroIdEquipped(gyroId);
}

// The common end of buying, upgrading and the free offers: own, equip, redraw. Charging is left to
// the caller.
void UIGyroMenu::UnlockGyro(const std::string& gyroId) {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm || gyroId.empty()) return;
    AddAndEquip(*gm, gyroId);
    Refresh();
}

// Null for an unknown id and also when the row's object has been destroyed, since the map holds
// references and not owning pointers.
UIGyroList* UIGyroMenu::Row(const std::string& id) const {
    auto it = listGyro.find(id);
    return it == listGyro.end() ? nullptr : it->second.Get();
}

// ---- Building the list -------------------------------------------------------------------

void UIGyroMenu::Init() {
    GameManagerCalls::StartSequence(_Init());
}

// Makes one row per fixed step, which spreads the cost of a long list over several steps.
eng::Sequence UIGyroMenu::_Init() {
    eng::Ref<UIGyroMenu> self(this);
    DatabaseManager* db = DatabaseManager::Instance();
    if (!db || !db->pGyros || !uiGyroListTemplate || !listGyroParent) co_return;
    // Copies, because the loop is suspended between rows and must not depend on the table or the
    // template setting staying unchanged.
    const std::vector<P_Gyro> models = *db->pGyros;
    const std::shared_ptr<const eng::Template> rowTemplate = uiGyroListTemplate;
    for (const P_Gyro& model : models) {
        if (!self) co_return;
        // The check also stops a second Init from adding the rows again.
        if (listGyro.count(model.id)) {
            Tarvo::LogWarning("Gyro shop: gyro " + model.id + " is listed twice; showing it once");
            continue;
        }
        eng::GameObject* go = eng::Resources::Instantiate(*rowTemplate, &listGyroParent->transform());
        UIGyroList* row = go ? go->GetComponent<UIGyroList>() : nullptr;
        if (!row) continue;
        row->SetData(model.id);
        // Stays hidden until a refresh decides which form of each family to show.
        go->SetActive(false);
        listGyro[model.id] = row;
        // The map serves lookups by id; this list keeps the table's order for walking the rows.
        listOrder.push_back(model.id);
        co_await eng::NextFixedStep{};
    }
    if (!self) co_return;
    // Resets the scale of the children once they are under the list's parent.
    for (eng::Transform* child : listGyroParent->transform().children()) child->SetLocalScale(glm::vec3(1.0f));
}

// ---- Refresh -----------------------------------------------------------------------------

void UIGyroMenu::Refresh() {
    if (listGyroParent) {
        // Pulling the list down past its top: the scroll view springs back to the first row.
        listGyroParent->anchoredPosition = {0.0f, -1000.0f};
        if (auto* scroll = listGyroParent->gameObject()->GetComponentInParent<eng::UiScrollView>()) scroll->SetScrollOffset(0.0f);
    }
    GameManagerCalls::StartSequence(_Refresh());
}

eng::Sequence UIGyroMenu::_Refresh() {
    eng::Ref<UIGyroMenu> self(this);
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) co_return;
    // Worked out afresh below: one affordable row is enough to set it.
    ShopNotif = false;
    SetBit(gm->Bit());
    SetCrystal(gm->Crystal());

    // Ownership looks first, so that the selection below sees every row's state.
    for (const std::string& id : listOrder) {
        UIGyroList* row = Row(id);
        if (!row) continue;
        row->gameObject()->SetActive(true);
        row->Disable(Owns(*gm, id));
    }

    // One row per family, and whether anything is affordable.
    for (const std::string& id : listOrder) {
        UIGyroList* row = Row(id);
        if (!row) continue;
        row->gameObject()->SetActive(true);
        // A Giga row appears only once owned. Until then it can still raise the shop dot when the
        // Crystal covers its price.
        if (row->ModelRank() == 3) {
            row->gameObject()->SetActive(false);
            if (Owns(*gm, id))
                row->gameObject()->SetActive(true);
            else if (gm->Crystal() >= row->pGyro.price)
                ShopNotif = true;
        } else {
            const std::optional<B_GyroEvo> evo = EvolutionOf(id);
            // An owned Giga takes its Kilo's place in the list. It does not matter which of the
            // two comes first, since the branch above leaves an owned Giga visible too.
            if (evo && Owns(*gm, evo->GigaID())) {
                if (UIGyroList* giga = Row(evo->GigaID())) giga->gameObject()->SetActive(true);
                row->gameObject()->SetActive(false);
            } else if (gm->Bit() >= row->pGyro.price) {
                ShopNotif = true;
            }
        }
        // A refresh moves the selection back to the equipped gyro, whatever was being looked at,
        // and so resets the buttons and the display gyro as well.
        if (id == gm->GyroIdEquipped()) {
            row->SelectGyro();
            SetActive(row->equipped, true);
        }
    }

    co_await eng::NextFixedStep{};
    if (!self) co_return;
    UIManager* ui = UIManager::Instance();
    // The dot sits on the home screen, not in the shop, so it is pushed there after the rows are
    // counted.
    if (UIHomeMenu* home = ui ? ui->uiHome : nullptr) SetActive(home->shopNotif, ShopNotif);
    checkAdActive();
}

// ---- Selection ---------------------------------------------------------------------------

void UIGyroMenu::ChangeSelectedGyro(UIGyroList* gyro) {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gyro || !gm) return;
    // Set before the loop, because Disable asks the menu for the selected row to choose its
    // background.
    selectedGyroList = gyro;
    for (const std::string& id : listOrder)
        if (UIGyroList* row = Row(id)) row->Disable(Owns(*gm, id));

    const int32_t price = gyro->pGyro.price;
    if (labelGyroName) labelGyroName->text = gyro->pGyro.name();
    ShowRank(gyro->pGyro);
    ShowStats(gyro->gyroId);
    for (eng::UiText* label : {labelCoinRequiment, labelCrystalRequiment, labelCoinRequimentNotEnough,
                               labelCrystalRequimentNotEnough})
        if (label) label->text = std::to_string(price);

    const bool kilo = gyro->ModelRank() == 1;
    // A Kilo row uses the flag that Disable has just refreshed in the loop above; other ranks ask
    // the profile.
    const bool owned = kilo ? gyro->isOwned : Owns(*gm, gyro->gyroId);
    // The same number is compared with both currencies: Bit pays for buying, Crystal for
    // upgrading.
    const bool shortOfBit = gm->Bit() < price;
    const bool shortOfCrystal = gm->Crystal() < price;
    // Off for now; checkAdActive at the end turns back on the one that applies.
    SetActive(freeGyroButton, false);
    SetActive(freeUpgradeButton, false);
    // The disabled look of Equip stands for "not owned": an owned gyro can always be equipped.
    SetActive(buyButton, kilo && !owned);
    // An unowned Kilo priced 500 with 300 Bit in the profile shows both the buy button and this
    // not-enough state, while the upgrade button stays off.
    SetActive(notEnoughBuyButton, kilo && !owned && shortOfBit);
    SetActive(upgradeButton, owned);
    SetActive(notEnoughUpgradeButton, !(kilo && !owned) && shortOfCrystal);
    SetActive(fullUpgradeButton, !kilo && owned);
    SetActive(equip, true);
    SetActive(uquipped, false);
    SetActive(disabledEquip, !owned);

    // For the equipped gyro the equip button gives way to the equipped marker.
    if (gyro->gyroId == gm->GyroIdEquipped()) {
        SetActive(equip, false);
        SetActive(uquipped, true);
    }
    // Selecting is enough to put a gyro on the stage, owned or not; _Hide puts the equipped one
    // back.
    GameManagerCalls::ChangeDisplayGyro(gyro->gyroId);
    checkAdActive();
}

// ---- Free offers -------------------------------------------------------------------------

bool UIGyroMenu::VideoReady() const {
    AdsManager* ads = Ads();
    return ads && ads->IsRewardedVideoReady();
}

// Holds for a selected Kilo that is not owned, the same case in which Buy is shown.
bool UIGyroMenu::FreeGyroOffered() const {
    ProfileProperties* gm = ProfileProperties::Instance();
    const UIGyroList* row = SelectedRow();
    return gm && row && row->ModelRank() == 1 && !Owns(*gm, row->gyroId);
}

bool UIGyroMenu::FreeUpgradeOffered() const {
    ProfileProperties* gm = ProfileProperties::Instance();
    const UIGyroList* row = SelectedRow();
    if (!gm || !row || row->ModelRank() != 1 || !Owns(*gm, row->gyroId)) return false;
    const std::optional<B_GyroEvo> evo = EvolutionOf(row->gyroId);
    // Nothing is offered when the Kilo has no evolution or its Giga is already owned.
    return evo && !evo->GigaID().empty() && !Owns(*gm, evo->GigaID());
}

void UIGyroMenu::checkAdActive() {
    const bool ready = VideoReady();
    SetActive(freeGyroButton, ready && FreeGyroOffered());
    SetActive(freeUpgradeButton, ready && FreeUpgradeOffered());
}

void UIGyroMenu::FreeGyro() {
    WatchForFree({&UIGyroMenu::FreeGyroOffered, &UIGyroMenu::GrantFreeGyro, "Click Watch Rewarded Ads Free Gyro",
                  "Success Watch Rewarded Ads Free Gyro"});
}

void UIGyroMenu::FreeUpgrade() {
    WatchForFree({&UIGyroMenu::FreeUpgradeOffered, &UIGyroMenu::GrantFreeUpgrade,
                  "Click Watch Rewarded Ads Free Upgrade", "Success Watch Rewarded Ads Free Upgrade"});
}

// One flow for both offers, which differ in the condition, the grant and the event names held in
// the FreeOffer.
void UIGyroMenu::WatchForFree(const FreeOffer& offer) {
    Feedback(AudioManager::SFX_CLIP::BUTTON_YES);
    AdsManager* ads = Ads();
    // The condition is tested before the video, so that nobody watches one for an offer that no
    // longer stands.
    if (!ads || !ads->IsRewardedVideoReady() || !(this->*offer.offered)()) return;
    SendShopEvent(offer.clickEvent, SelectedRow());
    // The reward callback runs later and may find the menu gone, so it captures a reference and a
    // copy of the offer, not this.
    eng::Ref<UIGyroMenu> self(this);
    ads->ShowRewardedVideo(
        [self, offer] {
            UIGyroMenu* menu = self.Get();
            // Tested again after the video, as the selection or the ownership may have changed
            // meanwhile. The grants depend on it: they use the selected row and its evolution
            // without checks of their own.
            if (!menu || !(menu->*offer.offered)()) return;
            SendShopEvent(offer.successEvent, (menu->*offer.grant)());
        },
        nullptr);
}

UIGyroList* UIGyroMenu::GrantFreeGyro() {
    // A copy, because the refresh started by the unlock can move the selection.
    const std::string id = SelectedRow()->gyroId;
    UnlockGyro(id);
    return Row(id);
}

UIGyroList* UIGyroMenu::GrantFreeUpgrade() {
    // The offer's condition has just confirmed that the row, its evolution and the Giga id exist.
    const std::optional<B_GyroEvo> evo = EvolutionOf(SelectedRow()->gyroId);
    UnlockGyro(evo->GigaID());
    ProfileProperties* gm = ProfileProperties::Instance();  // there is one: the offer stood
    gm->SetUpgradeGyroCount(SatAdd(gm->UpgradeGyroCount(), 1));
    return SelectedRow();
}

// ---- Buy, upgrade, equip -----------------------------------------------------------------

void UIGyroMenu::Buy() {
    Feedback(AudioManager::SFX_CLIP::BUTTON_YES);
    ProfileProperties* gm = ProfileProperties::Instance();
    UIGyroList* row = SelectedRow();
    // Repeats what the buttons show, since the balance or the ownership may have changed after
    // they were drawn. Only a Kilo can be bought; a Giga comes from an upgrade.
    if (!gm || !row || row->ModelRank() != 1 || Owns(*gm, row->gyroId) || gm->Bit() < row->pGyro.price) return;
    const int32_t price = row->pGyro.price;
    // Taken before the unlock, whose refresh may select another row.
    const std::string id = row->gyroId;
    // Charged before the unlock so that the refresh it starts (and the shop dot) sees the new
    // balance.
    gm->SetBit(gm->Bit() - price);
    UnlockGyro(id);
    SendShopEvent("Buy Gyro", Row(id));
}

void UIGyroMenu::Upgrade() {
    Feedback(AudioManager::SFX_CLIP::BUTTON_YES);
    ProfileProperties* gm = ProfileProperties::Instance();
    UIGyroList* row = SelectedRow();
    if (!gm || !row || row->ModelRank() != 1 || gm->Crystal() < row->pGyro.price) return;
    const std::optional<B_GyroEvo> evo = EvolutionOf(row->gyroId);
    // Has to stand before the charge: with no evolution, or with the Giga already owned, Crystal
    // would be spent for nothing.
    if (!evo || evo->GigaID().empty() || Owns(*gm, evo->GigaID())) return;
    // The upgrade costs the Kilo form's price, the one the screen shows.
    gm->SetCrystal(gm->Crystal() - row->pGyro.price);
    // The Giga is added and equipped while the Kilo stays in the collection; the refresh merely
    // hides the Kilo's row.
    UnlockGyro(evo->GigaID());
    gm->SetUpgradeGyroCount(SatAdd(gm->UpgradeGyroCount(), 1));
    SendShopEvent("Upgrade Gyro", SelectedRow());
}

void UIGyroMenu::Equip() {
    Feedback(AudioManager::SFX_CLIP::BUTTON_YES);
    ProfileProperties* gm = ProfileProperties::Instance();
    UIGyroList* row = SelectedRow();
    // Ownership is checked here because the equip button stays active for an unowned gyro, with
    // only the disabled look over it.
    if (!gm || !row || !Owns(*gm, row->gyroId)) return;
    // A copy for the same reason as in Buy: the refresh can change the selection before the event
    // is sent.
    const std::string id = row->gyroId;
    gm->SetGyroIdEquipped(id);
    GameManagerCalls::ChangeDisplayGyro(id);
    Refresh();
    SendShopEvent("Equip Gyro", Row(id));
}

// ---- Labels ------------------------------------------------------------------------------

void UIGyroMenu::SetBit(int bit) {
    if (labelBit) labelBit->text = std::to_string(bit);
}

void UIGyroMenu::SetCrystal(int crystal) {
    if (labelCrystal) labelCrystal->text = std::to_string(crystal);
}

// ---- Show and hide -----------------------------------------------------------------------

void UIGyroMenu::Show() { StartShow(_Show()); }

void UIGyroMenu::Hide() { StartHide(_Hide()); }

// The home screen stays up under the shop for its display gyro; its own widgets, which the
// shop's open middle would show, hide and let the pointer (and the keys) pass while it is open.
static void ShowHomeWidgets(bool on) {
    UIManager* ui = UIManager::Instance();
    eng::CanvasGroup* group = ui && ui->home ? ui->home->GetComponent<eng::CanvasGroup>() : nullptr;
    // Without a home screen or a canvas group on it there is nothing to switch.
    if (!group) return;
    group->alpha = on ? 1.0f : 0.0f;
    group->blocksRaycasts = on;
    group->interactable = on;
}

eng::Sequence UIGyroMenu::_Show() {
    eng::Ref<UIGyroMenu> self(this);
    // Must be active before the animation is played a step later.
    gameObject()->SetActive(true);
    ShowHomeWidgets(false);
    co_await eng::NextFixedStep{};
    if (!self) co_return;
    if (animator) animator->Play("gyromenuShow");
    // Redrawn on each opening, so balances and ownership changed elsewhere are picked up.
    Refresh();
}

eng::Sequence UIGyroMenu::_Hide() {
    eng::Ref<UIGyroMenu> self(this);
    if (animator) animator->Play("gyromenuHide");
    // Leaves the closing animation a second before the object is switched off.
    co_await eng::WaitSeconds{1.0};
    // Comes before the check of self: if the shop is destroyed during the wait, the home widgets
    // must still return, or the home screen would stay invisible and deaf to input.
    ShowHomeWidgets(true);
    if (!self) co_return;
    // Browsing may have left another gyro on the stage, so the equipped one is put back for the
    // home screen.
    if (ProfileProperties* gm = ProfileProperties::Instance()) GameManagerCalls::ChangeDisplayGyro(gm->GyroIdEquipped());
    gameObject()->SetActive(false);
}

void UIGyroMenu::Back() {
    Feedback(AudioManager::SFX_CLIP::BUTTON_NO);
    // Only asks for the home screen and does not hide the shop itself; hiding is done by Hide,
    // which Awake handed to the screen manager.
    if (UIManager* ui = UIManager::Instance()) ui->ChangeMenu(UIManager::MENU_STATE::HOME);
}
