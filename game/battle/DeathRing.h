#pragma once
// The component of the death ring. Its "DeathRing" animation calls these through named events
// at the moments it defines: the HUD's countdown and last warning (skipped while no screens are
// registered), and GameManager's SetDeathRing for every shrink.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class DeathRing : public eng::Component, public eng::AnimationEventReceiver {
public:
    void ShowWillShrink(int count);
    void DisableWillShrink();
    void ShowEndGame();

    // "ShowWillShrink" (int parameter), "DisableWillShrink", "ShowEndGame", and "SetDeathRing"
    // (float parameter: the size to shrink to).
    bool OnAnimationEvent(const eng::AnimationEvent& e) override;
};
