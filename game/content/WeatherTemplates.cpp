// Weather effects, created at the weather holder over the arena's centre: clear (drifting motes
// of light), rain (falling sheets and splashes), storm (heavier rain and lightning) and fog
// (low banks of mist). None of them ends, so none removes itself.
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "game/content/ContentMeshes.h"
#include "game/content/ContentMotion.h"
#include "game/content/EffectKit.h"
#include "game/content/GameContent.h"
#include "game/content/SceneSettings.h"

namespace {

using glm::vec3;
using glm::vec4;
using eng::ParticleShape;
using eng::ParticleSystem;
using CM = ContentMesh;

constexpr float kCover = SceneSettings::kArenaRadius + 12.0f;  // area the weather covers

// A transparent cylinder of streaks scrolling downward: rain seen from the match camera.
void AddRainSheet(eng::Scene& scene, eng::GameObject* root, const char* name, float radius, float alpha, float speed,
                  float tiles) {
    eng::GameObject* sheet = scene.CreateObject(name, &root->transform());
    sheet->transform().SetLocalPosition({0.0f, -3.0f, 0.0f});
    auto mat = EffectKit::SharedMaterial(std::string("rain ") + name, [alpha, speed, tiles] {
        auto m = eng::Material::Make(vec4(0.8f, 0.88f, 1.0f, alpha), "rain");
        m->texture = CM::RainTexture(256, 256, 90, 7);
        m->transparent = true;
        m->additive = true;
        m->unlit = true;
        m->doubleSided = true;
        m->uvScale = {tiles, 2.0f};
        m->uvScrollSpeed = {0.0f, speed};
        return m;
    });
    auto mesh = EffectKit::SharedMesh(std::string("rain sheet ") + name, [radius] {
        return CM::GradientTube(radius, 34.0f, 48, vec4(1, 1, 1, 0.0f), vec4(1, 1, 1, 1.0f), 6);
    });
    sheet->AddComponent<eng::MeshRenderer>(mesh, mat);
    sheet->AddComponent<Spinner>()->degreesPerSecond = {0.0f, 4.0f, 0.0f};
}

void AddDrops(eng::Scene& scene, eng::GameObject* root, float rate, float size) {
    // The emitter is turned upside down so that its cone points at the ground.
    eng::GameObject* drops = EffectKit::Burst(scene, root, "Drops", [rate, size](ParticleSystem& ps) {
        ps.looping = true;
        ps.rateOverTime = rate;
        ps.shape = ParticleShape::Cone;
        ps.shapeRadius = kCover;
        ps.coneAngle = 4.0f;
        ps.startSpeed = {26.0f, 32.0f};
        ps.startLifetime = 0.85f;
        ps.startSize = {size * 0.7f, size};
        ps.startColor = {0.75f, 0.85f, 1.0f, 0.55f};
        ps.endColorMultiplier = {1, 1, 1, 0.6f};
        ps.maxParticles = 500;
        ps.additive = true;
    });
    drops->transform().SetLocalPosition({0.0f, 24.0f, 0.0f});
    drops->transform().SetLocalRotation(eng::EulerDegrees({180.0f, 0.0f, 0.0f}));
    EffectKit::Burst(scene, root, "Splashes", [rate](ParticleSystem& ps) {
        ps.looping = true;
        ps.rateOverTime = rate * 0.35f;
        ps.shape = ParticleShape::Cone;
        ps.shapeRadius = SceneSettings::kArenaRadius;
        ps.coneAngle = 60.0f;
        ps.startSpeed = {0.8f, 1.6f};
        ps.startLifetime = {0.15f, 0.3f};
        ps.startSize = {0.12f, 0.22f};
        ps.startColor = {0.85f, 0.92f, 1.0f, 0.7f};
        ps.gravityModifier = 0.5f;
        ps.maxParticles = 200;
        ps.additive = true;
    })->transform().SetLocalPosition({0.0f, 0.05f, 0.0f});
}

eng::GameObject* BuildClear(eng::Scene& scene) {
    eng::GameObject* root = scene.CreateObject("VFX_WEATHER_001");
    EffectKit::Burst(scene, root, "Motes", [](ParticleSystem& ps) {
        ps.looping = true;
        ps.rateOverTime = 10.0f;
        ps.shape = ParticleShape::Cone;
        ps.shapeRadius = kCover;
        ps.coneAngle = 70.0f;
        ps.startSpeed = {0.1f, 0.4f};
        ps.startLifetime = {4.0f, 7.0f};
        ps.startSize = {0.1f, 0.2f};
        ps.startColor = {1.0f, 0.93f, 0.7f, 0.8f};
        ps.startColorAlt = vec4(1.0f, 1.0f, 1.0f, 0.6f);
        ps.gravityModifier = -0.004f;
        ps.endColorMultiplier = {1, 1, 1, 0};
        ps.maxParticles = 80;
        ps.additive = true;
    })->transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
    return root;
}

eng::GameObject* BuildRain(eng::Scene& scene) {
    eng::GameObject* root = scene.CreateObject("VFX_WEATHER_002");
    AddRainSheet(scene, root, "Sheet", kCover, 0.35f, -2.2f, 10.0f);
    AddDrops(scene, root, 220.0f, 0.14f);
    return root;
}

eng::GameObject* BuildStorm(eng::Scene& scene) {
    eng::GameObject* root = scene.CreateObject("VFX_WEATHER_003");
    AddRainSheet(scene, root, "Sheet", kCover, 0.55f, -3.2f, 14.0f);
    AddDrops(scene, root, 320.0f, 0.16f);
    // Lightning: a sky-wide flash twice in quick succession, every seven seconds.
    EffectKit::Burst(scene, root, "Lightning", [](ParticleSystem& ps) {
        ps.looping = true;
        ps.duration = 7.0f;
        ps.bursts = {{1.2f, 1}, {1.45f, 1}, {4.8f, 1}};
        ps.shape = ParticleShape::Sphere;
        ps.shapeRadius = 0.01f;
        ps.startSpeed = 0.0f;
        ps.startLifetime = {0.1f, 0.16f};
        ps.startSize = 260.0f;
        ps.startColor = {0.85f, 0.9f, 1.0f, 0.35f};
        ps.endColorMultiplier = {1, 1, 1, 0};
        ps.additive = true;
    })->transform().SetLocalPosition({0.0f, 40.0f, -90.0f});
    return root;
}

eng::GameObject* BuildFog(eng::Scene& scene) {
    eng::GameObject* root = scene.CreateObject("VFX_WEATHER_004");
    EffectKit::Burst(scene, root, "Mist", [](ParticleSystem& ps) {
        ps.looping = true;
        // A bank of mist is laid down at once, then kept up.
        ps.duration = 3600.0f;
        ps.bursts = {{0.0f, 20}};
        ps.rateOverTime = 3.0f;
        ps.shape = ParticleShape::Cone;
        ps.shapeRadius = kCover;
        ps.coneAngle = 85.0f;
        ps.startSpeed = {0.2f, 0.6f};
        ps.startLifetime = {7.0f, 11.0f};
        ps.startSize = {10.0f, 16.0f};
        ps.startRotation = {0.0f, 360.0f};
        ps.startColor = {0.85f, 0.88f, 0.9f, 0.2f};
        ps.endColorMultiplier = {1, 1, 1, 0};
        ps.endSizeMultiplier = 1.4f;
        ps.maxParticles = 40;  // big soft sprites: kept few, a software renderer pays for their area
    })->transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    return root;
}

}  // namespace

void GameContent::RegisterWeather(eng::Resources& r) {
    r.Register("Prefabs/VFX/VFX_WEATHER_001", BuildClear);
    r.Register("Prefabs/VFX/VFX_WEATHER_002", BuildRain);
    r.Register("Prefabs/VFX/VFX_WEATHER_003", BuildStorm);
    r.Register("Prefabs/VFX/VFX_WEATHER_004", BuildFog);
}
