// Particle effects of the battle: arrival, knock-out, and per family the clash sparks, the trail
// and the full-spin aura. Effects that end carry AutoDestroyParticle.
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "game/battle/AutoDestroyParticle.h"
#include "game/content/ContentMeshes.h"
#include "game/content/ContentMotion.h"
#include "game/content/EffectKit.h"
#include "game/content/GameContent.h"
#include "game/content/GyroModels.h"

namespace {

using glm::vec3;
using glm::vec4;
using eng::MinMax;
using eng::ParticleShape;

// Lifts a colour towards white and caps each channel at 1: 0.2 becomes 0.33, while 0.8 would give
// 1.02 and is held at 1. The added 0.1 gives even a channel of 0 some light. Alpha passes through
// unchanged.
vec4 Bright(const vec3& c, float a = 1.0f) { return {glm::min(c * 1.15f + 0.1f, vec3(1.0f)), a}; }

// Arrival: a ring of cyan sparks and a column rising from it.
const BurstLook kSpawnRing{.duration = 0.5f, .bursts = EffectKit::AtStart(36), .shape = ParticleShape::Circle,
                           .shapeRadius = 1.1f, .startSpeed = MinMax{2.5f, 5.0f}, .startLifetime = MinMax{0.4f, 0.8f},
                           .startSize = MinMax{0.3f, 0.6f}, .startColor = vec4{0.55f, 0.95f, 1.0f, 0.9f},
                           .startColorAlt = vec4(1.0f, 1.0f, 1.0f, 0.9f), .drag = 2.5f, .endSizeMultiplier = 0.3f,
                           .additive = true};
// The narrow cone of 8 degrees and the higher speed make this read as a column, against the flat
// circle of the ring. It starts with the ring, as both burst at time 0.
const BurstLook kSpawnColumn{.duration = 0.5f, .bursts = EffectKit::AtStart(24), .shape = ParticleShape::Cone,
                             .shapeRadius = 0.7f, .coneAngle = 8.0f, .startSpeed = MinMax{5.0f, 10.0f},
                             .startLifetime = MinMax{0.35f, 0.7f}, .startSize = MinMax{0.25f, 0.5f},
                             .startColor = vec4{0.7f, 0.9f, 1.0f, 0.8f}, .drag = 1.5f, .endSizeMultiplier = 0.2f,
                             .additive = true};

// Knock-out: a fiery blast, a smoke cloud and a splash falling back.
const BurstLook kDeathBlast{.duration = 0.6f, .bursts = EffectKit::AtStart(50), .shape = ParticleShape::Sphere,
                            .shapeRadius = 0.6f, .startSpeed = MinMax{4.0f, 11.0f},
                            .startLifetime = MinMax{0.45f, 1.0f}, .startSize = MinMax{0.5f, 1.1f},
                            .startColor = vec4{1.0f, 0.75f, 0.25f, 1.0f},
                            .startColorAlt = vec4(1.0f, 0.35f, 0.1f, 1.0f), .drag = 2.5f, .endSizeMultiplier = 0.15f,
                            .additive = true};
// Leaves additive unset, since added light could not darken the scene the way smoke should. A
// slightly negative gravity lets the cloud drift up, and it grows to 1.8 times its size while the
// blast shrinks. Its particles live longest of the three, up to 1.7 seconds.
const BurstLook kDeathSmoke{.duration = 0.6f, .bursts = EffectKit::AtStart(16), .shape = ParticleShape::Sphere,
                            .shapeRadius = 0.8f, .startSpeed = MinMax{0.8f, 2.5f}, .startLifetime = MinMax{1.0f, 1.7f},
                            .startSize = MinMax{1.2f, 2.2f}, .startColor = vec4{0.32f, 0.3f, 0.3f, 0.55f},
                            .gravityModifier = -0.05f, .drag = 1.0f, .endSizeMultiplier = 1.8f};
// The strong gravity bends the upward spray back down, and no drag is set to slow it. The blast
// instead has drag and no gravity of its own, so the two separate visibly.
const BurstLook kDeathSplash{.duration = 0.6f, .bursts = EffectKit::AtStart(30), .shape = ParticleShape::Cone,
                             .shapeRadius = 0.9f, .coneAngle = 30.0f, .startSpeed = MinMax{6.0f, 10.0f},
                             .startLifetime = MinMax{0.6f, 1.1f}, .startSize = MinMax{0.2f, 0.45f},
                             .startColor = vec4{0.85f, 0.95f, 1.0f, 0.9f}, .gravityModifier = 1.6f,
                             .endSizeMultiplier = 0.5f};

// The root carries the ring's particle system itself and the column hangs below it, so moving or
// removing the root takes both along.
eng::GameObject* BuildSpawn(eng::Scene& scene) {
    eng::GameObject* root = EffectKit::Burst(scene, nullptr, "VFX_SPAWN", kSpawnRing);
    EffectKit::Burst(scene, root, "Column", kSpawnColumn);
    // Goes on the root, not on the column, because the root owns the whole effect.
    root->AddComponent<AutoDestroyParticle>();
    return root;
}

// Same layout as the arrival: the blast sits on the root, smoke and splash are its children. The
// three bursts add up to 50 + 16 + 30 = 96 particles at once.
eng::GameObject* BuildDeath(eng::Scene& scene) {
    eng::GameObject* root = EffectKit::Burst(scene, nullptr, "VFX_DEATH", kDeathBlast);
    EffectKit::Burst(scene, root, "Smoke", kDeathSmoke);
    EffectKit::Burst(scene, root, "Splash", kDeathSplash);
    root->AddComponent<AutoDestroyParticle>();
    return root;
}

// Sparks in the family's colour and a short flash, as children: the spawn then scales the effect
// with the gyro.
eng::GameObject* BuildClash(eng::Scene& scene, const std::string& name, const GyroFamilyLook& look) {
    // Copied out because both looks below are built from it. They are local, unlike the constant
    // looks above, since their colour depends on the family.
    const vec3 glow = look.glow;
    const BurstLook sparkLook{.duration = 0.3f, .bursts = EffectKit::AtStart(26), .shape = ParticleShape::Sphere,
                              .shapeRadius = 0.3f, .startSpeed = MinMax{5.0f, 10.0f},
                              .startLifetime = MinMax{0.2f, 0.45f}, .startSize = MinMax{0.12f, 0.3f},
                              .startColor = Bright(glow), .startColorAlt = vec4(1.0f, 0.95f, 0.8f, 1.0f),
                              .gravityModifier = 0.4f, .drag = 3.0f, .endSizeMultiplier = 0.3f, .additive = true};
    // One particle with no speed and almost no spawn radius, so it stays in place as a single
    // flash. It lasts 0.16 seconds and swells from 2.6 to 2.6 * 1.6 = 4.16, gone before the
    // longer-lived sparks.
    const BurstLook flashLook{.duration = 0.2f, .bursts = EffectKit::AtStart(1), .shape = ParticleShape::Sphere,
                              .shapeRadius = 0.01f, .startSpeed = 0.0f, .startLifetime = 0.16f, .startSize = 2.6f,
                              .startColor = Bright(glow, 0.9f), .endSizeMultiplier = 1.6f, .additive = true};
    // An empty object without a particle system of its own. Whoever spawns the effect can place
    // the root freely, while the 0.6 offsets of the children stay relative to it.
    eng::GameObject* root = scene.CreateObject(name);
    // Both children sit at the same height, so the sparks leave from the middle of the flash.
    EffectKit::Burst(scene, root, "Sparks", sparkLook)->transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    EffectKit::Burst(scene, root, "Flash", flashLook)->transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    root->AddComponent<AutoDestroyParticle>();
    return root;
}

// A streak of fading glow left on the floor behind a moving gyro. The spawn divides the
// template's scale by three, so it is authored three times larger.
eng::GameObject* BuildTrail(eng::Scene& scene, const std::string& name, const GyroFamilyLook& look) {
    // Emits steadily instead of in bursts. At 36 particles a second living at most 0.6 seconds,
    // about 22 exist at once, well under the limit of 60; raising the rate or lifetime much needs
    // a higher limit too, or the streak gets gaps.
    const BurstLook trailLook{.looping = true, .duration = 1.0f, .rateOverTime = 36.0f, .shape = ParticleShape::Circle,
                              .shapeRadius = 0.12f, .startSpeed = MinMax{0.0f, 0.15f},
                              .startLifetime = MinMax{0.35f, 0.6f}, .startSize = MinMax{0.28f, 0.4f},
                              .startColor = Bright(look.glow, 0.55f), .endSizeMultiplier = 0.25f, .maxParticles = 60,
                              .additive = true};
    // Gets no AutoDestroyParticle, since a looping trail has no end of its own: whoever spawns it
    // has to remove it.
    eng::GameObject* root = EffectKit::Burst(scene, nullptr, name, trailLook);
    root->transform().SetLocalScale(vec3(3.0f));
    return root;
}

// Shown at full spin power: a glowing halo on the floor and sparks rising around the rim.
eng::GameObject* BuildMax(eng::Scene& scene, const std::string& name, const GyroFamilyLook& look) {
    vec3 glow = look.glow;
    // Simulated in local space, so the sparks travel with the gyro instead of trailing behind it.
    // About 30 * 0.6 = 18 are alive at once, below the limit of 50. It loops and carries no
    // AutoDestroyParticle, so its owner decides when it goes.
    const BurstLook riseLook{.looping = true, .duration = 1.0f, .rateOverTime = 30.0f, .shape = ParticleShape::Cone,
                             .shapeRadius = 1.05f, .coneAngle = 6.0f, .startSpeed = MinMax{1.5f, 3.0f},
                             .startLifetime = MinMax{0.35f, 0.6f}, .startSize = MinMax{0.18f, 0.34f},
                             .startColor = Bright(glow, 0.9f), .endSizeMultiplier = 0.2f, .maxParticles = 50,
                             .worldSpace = false, .additive = true};
    eng::GameObject* root = EffectKit::Burst(scene, nullptr, name, riseLook);
    eng::GameObject* halo = scene.CreateObject("Halo", &root->transform());
    // Raised slightly so that the flat ring does not flicker against a floor at the root's height.
    halo->transform().SetLocalPosition({0.0f, 0.04f, 0.0f});
    // Keyed by the effect's name, which differs per family, because the colour is part of the
    // material. A key common to all families would give each of them the colour of whichever was
    // built first.
    auto mat = EffectKit::SharedMaterial(name, [glow] { return EffectKit::GlowMaterial(glow * 0.6f, 1.0f); });
    // One mesh serves the halos of all families: its vertices are white and the tint comes from
    // the material. That is why this key carries no family name.
    auto ring = EffectKit::SharedMesh("max halo", [] { return ContentMesh::GlowAnnulus(0.8f, 1.6f, 40, vec4(1.0f)); });
    halo->AddComponent<eng::MeshRenderer>(ring, mat);
    halo->AddComponent<Spinner>()->degreesPerSecond = {0.0f, 120.0f, 0.0f};
    return root;
}

}  // namespace

// Ties resource paths to builder functions. Registering passes only the functions; the objects are
// made when a builder is called with a scene. The paths are the contract with the code that loads
// effects, so a renamed prefix or header id must change on both sides.
void GameContent::RegisterEffects(eng::Resources& r) {
    r.Register("Prefabs/VFX/VFX_SPAWN", BuildSpawn);
    r.Register("Prefabs/VFX/VFX_DEATH", BuildDeath);
    for (int f = 0; f < GyroModels::kFamilies; ++f) {
        // The builders below capture this by reference and run after the loop has ended, so Look
        // must return a reference to data that outlives the registration, not a temporary.
        const GyroFamilyLook& look = GyroModels::Look(f);
        // Captured by copy, since this string ends with the loop pass while the builders live on.
        std::string h = look.headerId;
        // The path and the object's name end in the same text, so a spawned object can be traced
        // back to its template by name.
        r.Register("Prefabs/VFX/VFX_CLASH_" + h, [h, &look](eng::Scene& s) { return BuildClash(s, "VFX_CLASH_" + h, look); });
        r.Register("Prefabs/VFX/VFX_TRAIL_" + h, [h, &look](eng::Scene& s) { return BuildTrail(s, "VFX_TRAIL_" + h, look); });
        // The name passed here also serves BuildMax as the key of its shared material, so it must
        // stay distinct for each family.
        r.Register("Prefabs/VFX/VFX_MAX_" + h, [h, &look](eng::Scene& s) { return BuildMax(s, "VFX_MAX_" + h, look); });
    }
}
