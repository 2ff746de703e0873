// The power-ups lying on the arena (speed and bounce) and their pick-up effects.
#include "engine/core/Scene.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "game/battle/AutoDestroyParticle.h"
#include "game/battle/PowerUp.h"
#include "game/content/ContentMeshes.h"
#include "game/content/ContentMotion.h"
#include "game/content/EffectKit.h"
#include "game/battle/MatchState.h"
#include "game/content/GameContent.h"

namespace {

using glm::vec3;
using glm::vec4;
using CM = ContentMesh;

// One row of the table below, which drives both the pick-up and its effect.
struct PowerUpLook {
    // Used as the root object's name, in the prefab paths and as the prefix of the material keys,
    // so it has to be unique.
    const char* name;
    PowerUp::POWER_UP_TYPE type;
    float value;
    float time;
    vec3 color;
};

// SPEED multiplies both speeds, BOUNCE both bounces, SIZE adds to the gyro's scale (and so its
// mass), for the rest of the match. The spawner draws among these by number.
const PowerUpLook kPowerUps[] = {
    {"POWERUP_001", PowerUp::POWER_UP_TYPE::SPEED, 1.2f, 10.0f, {1.0f, 0.62f, 0.12f}},
    {"POWERUP_002", PowerUp::POWER_UP_TYPE::BOUNCE, 1.5f, 10.0f, {0.25f, 1.0f, 0.55f}},
    {"POWERUP_003", PowerUp::POWER_UP_TYPE::SIZE, 0.35f, 10.0f, {0.62f, 0.45f, 1.0f}},
};
// Ties the table to the number of kinds the match knows: adding or removing a row without changing
// kPowerUpKinds stops the build.
static_assert(std::size(kPowerUps) == MatchState::kPowerUpKinds);

// The ornament around the orb: chevrons for speed, a coiled spring for bounce, nested rings
// spreading outward for size.
eng::MeshPtr Ornament(PowerUp::POWER_UP_TYPE type) {
    // The parts are all white, so the material alone tints the ornament, and all are merged into
    // one mesh.
    auto m = std::make_shared<eng::Mesh>();
    if (type == PowerUp::POWER_UP_TYPE::SPEED) {
        auto bar = eng::Mesh::Box({0.5f, 0.12f, 0.12f});
        for (int side = 0; side < 2; ++side) {
            // The second side is the first turned by half a circle about Y, so the arrows run the
            // same way round as the ornament spins.
            float z = side ? 0.62f : -0.62f;
            float yaw = side ? 180.0f : 0.0f;
            for (int k = 0; k < 2; ++k) {
                float x = -0.12f + 0.28f * static_cast<float>(k);
                glm::mat4 face = CM::Place({0, 0, z}, {0, yaw, 0});
                // The two bars lie 0.14 above and below the middle line. At 35 degrees a
                // half-length of 0.25 rises or falls by about 0.14, so the bars meet at one end
                // and form an arrowhead.
                CM::AppendPart(*m, *bar, face * CM::Place({x, 0.14f, 0}, {0, 0, -35}), vec4(1.0f));
                CM::AppendPart(*m, *bar, face * CM::Place({x, -0.14f, 0}, {0, 0, 35}), vec4(1.0f));
            }
        }
    } else if (type == PowerUp::POWER_UP_TYPE::SIZE) {
        for (int i = 0; i < 3; ++i) {
            // Inner radii are 0.5, 0.66 and 0.82. Each ring is 0.07 wide, so 0.09 stays open
            // between neighbours as they widen upward.
            const float r = 0.5f + 0.16f * static_cast<float>(i);
            auto ring = eng::Mesh::Ring(r, r + 0.07f, 0.06f, 32);
            CM::AppendPart(*m, *ring, CM::Place({0, -0.2f + 0.2f * static_cast<float>(i), 0}, {0, 0, 0}), vec4(1.0f));
        }
    } else {
        // BOUNCE lands here, as would any type without a branch of its own. The rings sit at
        // -0.42, -0.18, 0.06 and 0.30, and the shared tilt of 6 degrees makes them read as turns
        // of a coil.
        for (int i = 0; i < 4; ++i) {
            auto ring = eng::Mesh::Ring(0.62f, 0.74f, 0.08f, 32);
            CM::AppendPart(*m, *ring, CM::Place({0, -0.42f + 0.24f * static_cast<float>(i), 0}, {6, 0, 0}), vec4(1.0f));
        }
    }
    return m;
}

// Builds the pick-up as a still root with the trigger, a moving "Visual" child for orb and
// ornament, and a beam and pad that stay in place.
eng::GameObject* BuildPowerUp(eng::Scene& scene, const PowerUpLook& look) {
    eng::GameObject* root = scene.CreateObject(look.name);
    root->tag = "PowerUp";
    auto* pu = root->AddComponent<PowerUp>();
    // The row's figures are copied into the component, so changing them on one instance leaves the
    // table and other instances as they are.
    pu->type = look.type;
    pu->value = look.value;
    pu->time = look.time;
    auto* trigger = root->AddComponent<eng::SphereCollider>();
    // The sphere is centred 0.9 up with radius 1.3, so it dips 0.4 below the floor and covers a
    // low gyro as well as a tall one.
    trigger->SetRadius(1.3f);
    trigger->SetCenter({0.0f, 0.9f, 0.0f});
    trigger->SetTrigger(true);

    // Hover and Spinner go on this child and not on the root; otherwise the trigger, beam and pad
    // would bob and turn too.
    eng::GameObject* visual = scene.CreateObject("Visual", &root->transform());
    visual->transform().SetLocalPosition({0.0f, 1.1f, 0.0f});
    auto* hover = visual->AddComponent<Hover>();
    hover->amplitude = 0.22f;
    hover->period = 1.8f;
    visual->AddComponent<Spinner>()->degreesPerSecond = {0.0f, 110.0f, 0.0f};
    // Colours differ by kind, so the material keys start with the look's name.
    const std::string key = look.name;
    auto orbMat = EffectKit::SharedMaterial(key + " orb", [&look] {
        auto m = eng::Material::Make(vec4(look.color, 1.0f), std::string(look.name) + " orb");
        m->emissive = look.color * 0.45f;
        m->specular = 0.9f;
        m->shininess = 64.0f;
        return m;
    });
    // The key has no kind in it because all power-ups use the same orb shape; the ornament's key
    // below does, because its shape depends on the type.
    auto orb = EffectKit::SharedMesh("powerup orb", [] { return CM::Faceted(*eng::Mesh::Sphere(0.42f, 10, 6)); });
    visual->AddComponent<eng::MeshRenderer>(orb, orbMat);
    eng::GameObject* ornament = scene.CreateObject("Ornament", &visual->transform());
    auto ornMat = EffectKit::SharedMaterial(key + " ornament", [&look] {
        auto m = eng::Material::Make(vec4(1.0f), std::string(look.name) + " ornament");
        // Halfway to white and then dimmed, so the ornament stands out from the orb: the speed
        // colour (1, 0.62, 0.12) becomes about (0.6, 0.49, 0.34).
        m->emissive = glm::mix(look.color, vec3(1.0f), 0.5f) * 0.6f;
        return m;
    });
    ornament->AddComponent<eng::MeshRenderer>(EffectKit::SharedMesh(key + " ornament", [&look] { return Ornament(look.type); }),
                                              ornMat);
    // One material serves both beam and pad. Their fading is in the vertex alpha of the meshes,
    // for example from 0.55 to 0 along the beam.
    auto glowMat = EffectKit::SharedMaterial(key + " glow", [&look] { return EffectKit::GlowMaterial(look.color * 0.45f, 1.0f); });
    eng::GameObject* beam = scene.CreateObject("Beam", &root->transform());
    beam->AddComponent<eng::MeshRenderer>(EffectKit::SharedMesh("powerup beam", [] {
        return CM::GradientTube(0.55f, 3.2f, 24, vec4(1, 1, 1, 0.55f), vec4(1, 1, 1, 0.0f));
    }), glowMat);
    eng::GameObject* pad = scene.CreateObject("Pad", &root->transform());
    // Lifted slightly off the floor, since two surfaces in the same plane would flicker against
    // each other.
    pad->transform().SetLocalPosition({0.0f, 0.03f, 0.0f});
    pad->AddComponent<eng::MeshRenderer>(EffectKit::SharedMesh("powerup pad", [] {
        return CM::GlowAnnulus(0.7f, 1.5f, 40, vec4(1.0f, 1.0f, 1.0f, 0.9f));
    }), glowMat);
    vec3 c = look.color;
    EffectKit::Burst(scene, root, "Sparkle", [c](eng::ParticleSystem& ps) {
        ps.looping = true;
        // At 8 a second and at most 1.6 seconds of life, about 13 particles are alive at once,
        // well below the cap of 30.
        ps.rateOverTime = 8.0f;
        ps.shape = eng::ParticleShape::Cone;
        ps.shapeRadius = 0.9f;
        ps.coneAngle = 5.0f;
        ps.startSpeed = {0.6f, 1.4f};
        ps.startLifetime = {0.9f, 1.6f};
        ps.startSize = {0.1f, 0.2f};
        ps.startColor = vec4(glm::mix(c, vec3(1.0f), 0.4f), 1.0f);
        ps.maxParticles = 30;
        ps.additive = true;
    });
    return root;
}

eng::GameObject* BuildGet(eng::Scene& scene, const PowerUpLook& look) {
    vec3 c = look.color;
    // The burst object itself is the root, created without a parent, so the effect does not depend
    // on the power-up still being there.
    eng::GameObject* root = EffectKit::Burst(scene, nullptr, std::string(look.name) + "_GET", [c](eng::ParticleSystem& ps) {
        ps.duration = 0.5f;
        ps.bursts = {{0.0f, 34}};
        ps.shape = eng::ParticleShape::Cone;
        ps.shapeRadius = 0.8f;
        ps.coneAngle = 35.0f;
        ps.startSpeed = {3.0f, 7.0f};
        ps.startLifetime = {0.4f, 0.8f};
        ps.startSize = {0.2f, 0.45f};
        ps.startColor = vec4(c, 1.0f);
        ps.startColorAlt = vec4(1.0f);
        ps.drag = 2.0f;
        ps.endSizeMultiplier = 0.2f;
        ps.additive = true;
    });
    // A flat ring that spreads quickly along the ground: at speed 6 for 0.35 seconds it travels at
    // most 2.1 beyond its start at 0.4, and less because of the drag.
    EffectKit::Burst(scene, root, "Ring", [c](eng::ParticleSystem& ps) {
        ps.duration = 0.5f;
        ps.bursts = {{0.0f, 28}};
        ps.shape = eng::ParticleShape::Circle;
        ps.shapeRadius = 0.4f;
        ps.startSpeed = 6.0f;
        ps.startLifetime = 0.35f;
        ps.startSize = 0.35f;
        ps.startColor = vec4(glm::mix(c, vec3(1.0f), 0.5f), 0.9f);
        ps.drag = 4.0f;
        ps.endSizeMultiplier = 0.4f;
        ps.additive = true;
    })->transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    // Belongs on the root, whose particles live up to 0.8 seconds. The ring's are gone after 0.35,
    // so the root's system is the one that finishes last.
    root->AddComponent<AutoDestroyParticle>();
    return root;
}

}  // namespace

void GameContent::RegisterPowerUps(eng::Resources& r) {
    // The loop variable has to be a reference: the factories capture it by reference and run after
    // this function has returned, which works because the table has static lifetime.
    for (const PowerUpLook& look : kPowerUps) {
        std::string name = look.name;
        r.Register("Prefabs/PowerUp/" + name, [&look](eng::Scene& s) { return BuildPowerUp(s, look); });
        // The effect's path is the power-up's own path plus "_GET", so code that knows the name
        // can derive it.
        r.Register("Prefabs/PowerUp/" + name + "_GET", [&look](eng::Scene& s) { return BuildGet(s, look); });
    }
}
