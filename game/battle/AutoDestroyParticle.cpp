/*
 * Polls the object's particle count in a sequence started at each activation, so a pooled effect
 * is watched again on reuse.
 */
#include "game/battle/AutoDestroyParticle.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

void AutoDestroyParticle::OnEnable() { StartSequence(CheckIfAlive()); }

int AutoDestroyParticle::LivingParticles() const {
    std::vector<eng::ParticleSystem*> systems;
    gameObject()->GetComponentsInChildren(systems, true);
    int alive = 0;
    for (auto* ps : systems) alive += ps->particleCount();
    return alive;
}

eng::Sequence AutoDestroyParticle::CheckIfAlive() {
    while (true) {
        // Waiting before the first count gives the effect time to emit; an immediate count could
        // find zero and remove it.
        co_await eng::WaitSeconds{0.5};
        if (LivingParticles() > 0) continue;
        if (OnlyDeactivate)
            gameObject()->SetActive(false);
        else
            eng::Destroy(gameObject());
        co_return;
    }
}
