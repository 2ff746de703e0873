// Particle effects of the battle: arrival, knock-out, and per family the clash sparks, the trail
// and the full-spin aura. Effects that end carry AutoDestroyParticle.
#include <functional>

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
using eng::ParticleShape;
using eng::ParticleSystem;

vec4 Bright(const vec3& c, float a = 1.0f) { return {glm::min(c * 1.15f + 0.1f, vec3(1.0f)), a}; }

eng::GameObject* BuildSpawn(eng::Scene& scene) {
    eng::GameObject* root = EffectKit::Burst(scene, nullptr, "VFX_SPAWN", [](ParticleSystem& ps) {
        ps.duration = 0.5f;
        ps.bursts = {{0.0f, 36}};
        ps.shape = ParticleShape::Circle;
        ps.shapeRadius = 1.1f;
        ps.startSpeed = {2.5f, 5.0f};
        ps.startLifetime = {0.4f, 0.8f};
        ps.startSize = {0.3f, 0.6f};
        ps.startColor = {0.55f, 0.95f, 1.0f, 0.9f};
        ps.startColorAlt = vec4(1.0f, 1.0f, 1.0f, 0.9f);
        ps.drag = 2.5f;
        ps.endSizeMultiplier = 0.3f;
        ps.additive = true;
    });
    EffectKit::Burst(scene, root, "Column", [](ParticleSystem& ps) {
        ps.duration = 0.5f;
        ps.bursts = {{0.0f, 24}};
        ps.shape = ParticleShape::Cone;
        ps.shapeRadius = 0.7f;
        ps.coneAngle = 8.0f;
        ps.startSpeed = {5.0f, 10.0f};
        ps.startLifetime = {0.35f, 0.7f};
        ps.startSize = {0.25f, 0.5f};
        ps.startColor = {0.7f, 0.9f, 1.0f, 0.8f};
        ps.drag = 1.5f;
        ps.endSizeMultiplier = 0.2f;
        ps.additive = true;
    });
    root->AddComponent<AutoDestroyParticle>();
    return root;
}

eng::GameObject* BuildDeath(eng::Scene& scene) {
    eng::GameObject* root = EffectKit::Burst(scene, nullptr, "VFX_DEATH", [](ParticleSystem& ps) {
        ps.duration = 0.6f;
        ps.bursts = {{0.0f, 50}};
        ps.shape = ParticleShape::Sphere;
        ps.shapeRadius = 0.6f;
        ps.startSpeed = {4.0f, 11.0f};
        ps.startLifetime = {0.45f, 1.0f};
        ps.startSize = {0.5f, 1.1f};
        ps.startColor = {1.0f, 0.75f, 0.25f, 1.0f};
        ps.startColorAlt = vec4(1.0f, 0.35f, 0.1f, 1.0f);
        ps.drag = 2.5f;
        ps.endSizeMultiplier = 0.15f;
        ps.additive = true;
    });
    EffectKit::Burst(scene, root, "Smoke", [](ParticleSystem& ps) {
        ps.duration = 0.6f;
        ps.bursts = {{0.0f, 16}};
        ps.shape = ParticleShape::Sphere;
        ps.shapeRadius = 0.8f;
        ps.startSpeed = {0.8f, 2.5f};
        ps.startLifetime = {1.0f, 1.7f};
        ps.startSize = {1.2f, 2.2f};
        ps.startColor = {0.32f, 0.3f, 0.3f, 0.55f};
        ps.gravityModifier = -0.05f;
        ps.drag = 1.0f;
        ps.endSizeMultiplier = 1.8f;
    });
    EffectKit::Burst(scene, root, "Splash", [](ParticleSystem& ps) {
        ps.duration = 0.6f;
        ps.bursts = {{0.0f, 30}};
        ps.shape = ParticleShape::Cone;
        ps.shapeRadius = 0.9f;
        ps.coneAngle = 30.0f;
        ps.startSpeed = {6.0f, 10.0f};
        ps.startLifetime = {0.6f, 1.1f};
        ps.startSize = {0.2f, 0.45f};
        ps.startColor = {0.85f, 0.95f, 1.0f, 0.9f};
        ps.gravityModifier = 1.6f;
        ps.endSizeMultiplier = 0.5f;
    });
    root->AddComponent<AutoDestroyParticle>();
    return root;
}

// Sparks in the family's colour and a short flash, as children: the spawn then scales the effect
// with the gyro.
eng::GameObject* BuildClash(eng::Scene& scene, const std::string& name, const GyroFamilyLook& look) {
    vec3 glow = look.glow;
    eng::GameObject* root = scene.CreateObject(name);
    eng::GameObject* sparks = EffectKit::Burst(scene, root, "Sparks", [glow](ParticleSystem& ps) {
        ps.duration = 0.3f;
        ps.bursts = {{0.0f, 26}};
        ps.shape = ParticleShape::Sphere;
        ps.shapeRadius = 0.3f;
        ps.startSpeed = {5.0f, 10.0f};
        ps.startLifetime = {0.2f, 0.45f};
        ps.startSize = {0.12f, 0.3f};
        ps.startColor = Bright(glow);
        ps.startColorAlt = vec4(1.0f, 0.95f, 0.8f, 1.0f);
        ps.drag = 3.0f;
        ps.gravityModifier = 0.4f;
        ps.endSizeMultiplier = 0.3f;
        ps.additive = true;
    });
    sparks->transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    eng::GameObject* flash = EffectKit::Burst(scene, root, "Flash", [glow](ParticleSystem& ps) {
        ps.duration = 0.2f;
        ps.bursts = {{0.0f, 1}};
        ps.shape = ParticleShape::Sphere;
        ps.shapeRadius = 0.01f;
        ps.startSpeed = 0.0f;
        ps.startLifetime = 0.16f;
        ps.startSize = 2.6f;
        ps.startColor = Bright(glow, 0.9f);
        ps.endSizeMultiplier = 1.6f;
        ps.additive = true;
    });
    flash->transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    root->AddComponent<AutoDestroyParticle>();
    return root;
}

// A streak of fading glow left on the floor behind a moving gyro. The spawn divides the
// template's scale by three, so it is authored three times larger.
eng::GameObject* BuildTrail(eng::Scene& scene, const std::string& name, const GyroFamilyLook& look) {
    vec3 glow = look.glow;
    eng::GameObject* root = EffectKit::Burst(scene, nullptr, name, [glow](ParticleSystem& ps) {
        ps.looping = true;
        ps.duration = 1.0f;
        ps.rateOverTime = 36.0f;
        ps.shape = ParticleShape::Circle;
        ps.shapeRadius = 0.12f;
        ps.startSpeed = {0.0f, 0.15f};
        ps.startLifetime = {0.35f, 0.6f};
        ps.startSize = {0.28f, 0.4f};
        ps.startColor = Bright(glow, 0.55f);
        ps.endSizeMultiplier = 0.25f;
        ps.maxParticles = 60;
        ps.additive = true;
    });
    root->transform().SetLocalScale(vec3(3.0f));
    return root;
}

// Shown at full spin power: a glowing halo on the floor and sparks rising around the rim.
eng::GameObject* BuildMax(eng::Scene& scene, const std::string& name, const GyroFamilyLook& look) {
    vec3 glow = look.glow;
    eng::GameObject* root = EffectKit::Burst(scene, nullptr, name, [glow](ParticleSystem& ps) {
        ps.looping = true;
        ps.duration = 1.0f;
        ps.rateOverTime = 30.0f;
        ps.shape = ParticleShape::Cone;
        ps.shapeRadius = 1.05f;
        ps.coneAngle = 6.0f;
        ps.startSpeed = {1.5f, 3.0f};
        ps.startLifetime = {0.35f, 0.6f};
        ps.startSize = {0.18f, 0.34f};
        ps.startColor = Bright(glow, 0.9f);
        ps.endSizeMultiplier = 0.2f;
        ps.maxParticles = 50;
        ps.worldSpace = false;
        ps.additive = true;
    });
    eng::GameObject* halo = scene.CreateObject("Halo", &root->transform());
    halo->transform().SetLocalPosition({0.0f, 0.04f, 0.0f});
    auto mat = EffectKit::SharedMaterial(name, [glow] { return EffectKit::GlowMaterial(glow * 0.6f, 1.0f); });
    auto ring = EffectKit::SharedMesh("max halo", [] { return ContentMesh::GlowAnnulus(0.8f, 1.6f, 40, vec4(1.0f)); });
    halo->AddComponent<eng::MeshRenderer>(ring, mat);
    halo->AddComponent<Spinner>()->degreesPerSecond = {0.0f, 120.0f, 0.0f};
    return root;
}

}  // namespace

void GameContent::RegisterEffects(eng::Resources& r) {
    r.Register("Prefabs/VFX/VFX_SPAWN", BuildSpawn);
    r.Register("Prefabs/VFX/VFX_DEATH", BuildDeath);
    for (int f = 0; f < GyroModels::kFamilies; ++f) {
        const GyroFamilyLook& look = GyroModels::Look(f);
        std::string h = look.headerId;
        r.Register("Prefabs/VFX/VFX_CLASH_" + h, [h, &look](eng::Scene& s) { return BuildClash(s, "VFX_CLASH_" + h, look); });
        r.Register("Prefabs/VFX/VFX_TRAIL_" + h, [h, &look](eng::Scene& s) { return BuildTrail(s, "VFX_TRAIL_" + h, look); });
        r.Register("Prefabs/VFX/VFX_MAX_" + h, [h, &look](eng::Scene& s) { return BuildMax(s, "VFX_MAX_" + h, look); });
    }
}
