#pragma once
// The gyro shop (menu state GYROMENU): every gyro of the table as a row, one family per row (the
// Kilo form until the Giga form is owned), the selected gyro shown on the home stage, and the
// actions on it: buy with Bit, upgrade to the Giga form with Crystal, equip, and a free gyro or
// free upgrade for watching a rewarded video. Its refresh also decides the home screen's shop
// dot. Its sequences are owned by GameManager, so they run while the screen is hidden.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/UiFwd.h"
#include "game/data/P_Gyro.h"
#include "game/ui/UIScreen.h"

class ProfileProperties;
class UIGyroList;

class UIGyroMenu : public UIScreen {
public:
    // ---- Settings of the "GyroMenu" template ----------------------------------------------
    eng::UiButton* closeButton = nullptr;
    eng::UiButton* buyButton = nullptr;
    eng::UiButton* upgradeButton = nullptr;
    eng::GameObject* notEnoughBuyButton = nullptr;
    eng::GameObject* notEnoughUpgradeButton = nullptr;
    eng::UiButton* freeGyroButton = nullptr;
    eng::UiButton* freeUpgradeButton = nullptr;
    eng::GameObject* fullUpgradeButton = nullptr;
    eng::UiButton* equip = nullptr;
    eng::UiButton* uquipped = nullptr;
    eng::GameObject* disabledEquip = nullptr;
    eng::UiText* labelCoinRequiment = nullptr;
    eng::UiText* labelCrystalRequiment = nullptr;
    eng::UiText* labelCoinRequimentNotEnough = nullptr;
    eng::UiText* labelCrystalRequimentNotEnough = nullptr;
    eng::UiText* labelGyroName = nullptr;
    eng::UiText* labelGyroRank = nullptr;  // "Kilo", "Giga" on a tag in the rank's colour
    eng::UiImage* gyroRankTag = nullptr;
    // The stat bars under the stage (weight, speed, attack, armour): the selected gyro's value
    // and, behind it while a Kilo form is selected, its Giga form's, each against the table's
    // highest; the hint that names the pale part shows with it.
    struct StatBar {
        eng::UiImage* value = nullptr;
        eng::UiImage* giga = nullptr;
    };
    std::vector<StatBar> statBars;
    eng::GameObject* statGigaHint = nullptr;
    std::shared_ptr<const eng::Template> uiGyroListTemplate;
    eng::RectTransform* listGyroParent = nullptr;
    eng::Animator* animator = nullptr;  // "gyromenuShow", "gyromenuHide"
    eng::UiText* labelBit = nullptr;
    eng::UiText* labelCrystal = nullptr;

    // ---- State ----------------------------------------------------------------------------
    std::map<std::string, eng::Ref<UIGyroList>> listGyro;  // every row by gyro id
    std::vector<std::string> listOrder;                     // the ids in the order the rows were made
    eng::Ref<UIGyroList> selectedGyroList;
    bool ShopNotif = false;

    void Awake() override;  // links the screen manager to this screen
    void OnDestroy() override;
    void Start() override;  // wires the buttons
    // While the shop is open the free offers follow the rewarded video's readiness (a video that
    // finishes loading shows its offer without waiting for the next selection).
    void Update() override;

    void Init();
    void Show();
    void Hide();
    void Refresh();
    void ChangeSelectedGyro(UIGyroList* gyro);
    void ShowStats(const std::string& gyroId);
    void Back();
    void Buy();
    void Upgrade();
    void Equip();
    void FreeGyro();
    void FreeUpgrade();
    // Adds the gyro to the collection (once: an owned id is not added again), equips it and
    // refreshes the list. Also the daily login calendar's way to pay a gyro.
    void UnlockGyro(const std::string& gyroId);
    void SetBit(int bit);
    void SetCrystal(int crystal);
    void checkAdActive();

    UIGyroList* Row(const std::string& id) const;
    UIGyroList* SelectedRow() const { return selectedGyroList.Get(); }

    // Collection and equipment without the screen (no list to refresh).
    static void AddAndEquip(ProfileProperties& gm, const std::string& gyroId);
    static bool Owns(const ProfileProperties& gm, const std::string& gyroId);

private:
    eng::Sequence _Init();
    eng::Sequence _Refresh();
    eng::Sequence _Show();
    eng::Sequence _Hide();

    // The free offers: a free gyro for a Kilo form not owned; a free upgrade for an owned Kilo
    // form whose Giga form is not owned.
    bool FreeGyroOffered() const;
    bool FreeUpgradeOffered() const;
    // What the video pays; the row the success event names.
    UIGyroList* GrantFreeGyro();
    UIGyroList* GrantFreeUpgrade();
    struct FreeOffer {
        bool (UIGyroMenu::*offered)() const;
        UIGyroList* (UIGyroMenu::*grant)();
        const char* clickEvent;
        const char* successEvent;
    };
    // Shows a rewarded video for the offer; paid only if the offer still stands once it was
    // watched (the selection may have moved to a gyro owned already).
    void WatchForFree(const FreeOffer& offer);
    bool VideoReady() const;
    void ShowRank(const P_Gyro& model);
};
