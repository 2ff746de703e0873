#pragma once
// Removes a finished particle effect: every half second after the object becomes active it looks
// for living particles (children included) and, once there are none, deactivates the object
// (OnlyDeactivate, for pooled effects) or destroys it.
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class AutoDestroyParticle : public eng::Component {
public:
    bool OnlyDeactivate = false;  // setting

    void OnEnable() override;

    // Living particles of the object's particle systems, children included.
    int LivingParticles() const;

private:
    eng::Sequence CheckIfAlive();
};
