#pragma once
// The rate-us dialog (menu state RATEUS), offered once per profile when the player reaches
// level 4: Yes opens the game's store page, No closes it. Both hide it at once through the
// screen manager, without the hide animation.
#include <string>

#include "game/ui/UILeave.h"

class UIRateUs : public UIYesNoDialog {
public:
    // Setting: the game's page in the platform's app store (only http and https are opened).
    std::string storeUrl;

    void Yes() override;
    void No() override;

protected:
    Look look() const override { return {"rateusShow", "rateusHide", 0.5}; }
    void AfterHidden() override { No(); }
};
