#pragma once
// The component of the death ring: its animation calls these at the moments it defines, and
// they reach the in-match HUD (skipped while no screens are registered).
#include "engine/core/Component.h"

class DeathRing : public eng::Component {
public:
    void ShowWillShrink(int count);
    void DisableWillShrink();
    void ShowEndGame();
};
