#pragma once
// One row of the gyro shop: the gyro's picture, name with level, price with its currency (or
// the owned mark), the equipped badge and the fully-upgraded marker. Clicking it selects the
// gyro in the shop.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/ui/UiFwd.h"
#include "game/data/P_Gyro.h"

class UIGyroMenu;

class UIGyroList : public eng::Component {
public:
    P_Gyro pGyro;
    std::string gyroId;
    eng::UiText* labelGyroName = nullptr;  // settings of the row template
    eng::UiText* labelPrice = nullptr;
    eng::UiImage* gyroIcon = nullptr;
    eng::UiImage* itemIcon = nullptr;
    eng::UiButton* button = nullptr;
    eng::UiImage* buttonImage = nullptr;  // the button's own image: the row background
    eng::SpritePtr unselect, selected, alreadyOwned;
    eng::GameObject* equipped = nullptr;
    eng::GameObject* fullyUpgraded = nullptr;
    int32_t rankId = 1;  // level shown: 1, or 2 for any rank above 1
    bool isOwned = false;

    void Start() override;  // wires the button

    void SetData(const std::string& id);
    void Disable(bool owned);
    void ClickGyro();
    void SelectGyro();

    // The rank of the row's model (0 without one): 1 Kilo, 3 Giga.
    int32_t ModelRank() const;

private:
    UIGyroMenu* Menu() const;
};
