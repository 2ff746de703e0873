#pragma once
// The pause dialog over the HUD (menu state PAUSE): game time stands still while it is up. Yes
// resumes the match; No abandons it and returns home without a result screen or coins.
#include "game/ui/UILeave.h"

class UIPause : public UIYesNoDialog {
public:
    void Yes() override;
    void No() override;

protected:
    Look look() const override { return {"leavemenuShow", "leavemenuHide", 0.25}; }
    void OnActivated() override;  // time scale 0
};
