#pragma once
// The steering hint of the first match: "Drag or use WASD / arrows" (or the left stick, for a
// player on a gamepad), shown once in the player's first fight until the gyro has been steered
// for a moment or a few seconds have passed. Stored in the profile, so shown once ever.
#include "engine/core/Component.h"
#include "engine/ui/UiFwd.h"

class UIControlsHint : public eng::Component {
public:
    // ---- Settings of the "Gameplay" template ------------------------------------------------
    eng::GameObject* panel = nullptr;
    eng::UiText* label = nullptr;
    float showSeconds = 8.0f;    // the longest it stays
    float steerSeconds = 1.5f;   // of steering that dismiss it earlier

    void Update() override;
    void OnDisable() override;  // the HUD went away: so does the hint
    bool showing() const;

private:
    void ShowText();
    float shown_ = 0.0f, steered_ = 0.0f;
};
