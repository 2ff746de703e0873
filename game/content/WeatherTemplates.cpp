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
using eng::MinMax;
using CM = ContentMesh;

// The sum is 14 + 12 = 26 units, so the rain, motes and mist reach past the platform's rim instead
// of stopping at the edge of the floor.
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
        // Additive and unlit, so the streaks only brighten what lies behind them and keep their
        // colour whatever the ambient's light is. With both sides drawn, the tube's inner face
        // shows as well as its outer one.
        m->additive = true;
        m->unlit = true;
        m->doubleSided = true;
        m->uvScale = {tiles, 2.0f};
        m->uvScrollSpeed = {0.0f, speed};
        return m;
    });
    auto mesh = EffectKit::SharedMesh(std::string("rain sheet ") + name, [radius] {
        // The vertex alpha runs from 0 at one end of the tube to 1 at the other, so the sheet
        // fades out along its height and does not show a hard rim at both ends.
        return CM::GradientTube(radius, 34.0f, 48, vec4(1, 1, 1, 0.0f), vec4(1, 1, 1, 1.0f), 6);
    });
    sheet->AddComponent<eng::MeshRenderer>(mesh, mat);
    // At 4 degrees a second a full turn takes 90 s, slow enough that the sheet drifts without
    // seeming to rotate.
    sheet->AddComponent<Spinner>()->degreesPerSecond = {0.0f, 4.0f, 0.0f};
}

// Adds two looping emitters, the falling drops and the splashes, both driven by one rate. With a
// rate of 320 and a life of 0.85 s about 272 drops are alive at once, below the cap of 500; a much
// higher rate would run into the cap and thin the rain. From 24 units up, the start speed alone
// carries a drop about 22 to 27 units, which ends it near the floor.
void AddDrops(eng::Scene& scene, eng::GameObject* root, float rate, float size) {
    // The emitter is turned upside down so that its cone points at the ground.
    const BurstLook dropLook{.looping = true, .rateOverTime = rate, .shape = ParticleShape::Cone, .shapeRadius = kCover,
                             .coneAngle = 4.0f, .startSpeed = MinMax{26.0f, 32.0f}, .startLifetime = 0.85f,
                             .startSize = MinMax{size * 0.7f, size}, .startColor = vec4{0.75f, 0.85f, 1.0f, 0.55f},
                             .endColorMultiplier = vec4{1, 1, 1, 0.6f}, .maxParticles = 500, .additive = true};
    eng::GameObject* drops = EffectKit::Burst(scene, root, "Drops", dropLook);
    drops->transform().SetLocalPosition({0.0f, 24.0f, 0.0f});
    drops->transform().SetLocalRotation(eng::EulerDegrees({180.0f, 0.0f, 0.0f}));
    // Splashes use the arena's radius of 14, not the 26 of the drops, because only there is a
    // floor to hit. At 0.35 of the rate, 220 drops a second give 77 splashes.
    const BurstLook splashLook{.looping = true, .rateOverTime = rate * 0.35f, .shape = ParticleShape::Cone,
                               .shapeRadius = SceneSettings::kArenaRadius, .coneAngle = 60.0f,
                               .startSpeed = MinMax{0.8f, 1.6f}, .startLifetime = MinMax{0.15f, 0.3f},
                               .startSize = MinMax{0.12f, 0.22f}, .startColor = vec4{0.85f, 0.92f, 1.0f, 0.7f},
                               .gravityModifier = 0.5f, .maxParticles = 200, .additive = true};
    // Slightly above the floor plane y = 0, so the sprites do not start level with it.
    EffectKit::Burst(scene, root, "Splashes", splashLook)->transform().SetLocalPosition({0.0f, 0.05f, 0.0f});
}

// Clear sky: warm motes drifting up over the arena.
const BurstLook kMotes{.looping = true, .rateOverTime = 10.0f, .shape = ParticleShape::Cone, .shapeRadius = kCover,
                       .coneAngle = 70.0f, .startSpeed = MinMax{0.1f, 0.4f}, .startLifetime = MinMax{4.0f, 7.0f},
                       .startSize = MinMax{0.1f, 0.2f}, .startColor = vec4{1.0f, 0.93f, 0.7f, 0.8f},
                       .startColorAlt = vec4(1.0f, 1.0f, 1.0f, 0.6f), .gravityModifier = -0.004f,
                       .endColorMultiplier = vec4{1, 1, 1, 0}, .maxParticles = 80, .additive = true};

// Lightning: a sky-wide flash twice in quick succession, every seven seconds.
const BurstLook kLightning{.looping = true, .duration = 7.0f,
                           .bursts = std::vector<eng::ParticleBurst>{{1.2f, 1}, {1.45f, 1}, {4.8f, 1}},
                           .shape = ParticleShape::Sphere, .shapeRadius = 0.01f, .startSpeed = 0.0f,
                           .startLifetime = MinMax{0.1f, 0.16f}, .startSize = 260.0f,
                           .startColor = vec4{0.85f, 0.9f, 1.0f, 0.35f}, .endColorMultiplier = vec4{1, 1, 1, 0},
                           .additive = true};

// A bank of mist is laid down at once, then kept up. Big soft sprites: kept few, a software
// renderer pays for their area.
const BurstLook kMist{.looping = true, .duration = 3600.0f, .rateOverTime = 3.0f, .bursts = EffectKit::AtStart(20),
                      .shape = ParticleShape::Cone, .shapeRadius = kCover, .coneAngle = 85.0f,
                      .startSpeed = MinMax{0.2f, 0.6f}, .startLifetime = MinMax{7.0f, 11.0f},
                      .startSize = MinMax{10.0f, 16.0f}, .startRotation = MinMax{0.0f, 360.0f},
                      .startColor = vec4{0.85f, 0.88f, 0.9f, 0.2f}, .endColorMultiplier = vec4{1, 1, 1, 0},
                      .endSizeMultiplier = 1.4f, .maxParticles = 40};

eng::GameObject* BuildClear(eng::Scene& scene) {
    eng::GameObject* root = scene.CreateObject("VFX_WEATHER_001");
    // Ten motes a second living 4 to 7 s settle at 40 to 70 alive, so the cap of 80 leaves the
    // drift unbroken.
    EffectKit::Burst(scene, root, "Motes", kMotes)->transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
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
    // High up and far behind the arena, yet inside the horizon wall's radius of 150. Each loop of
    // 7 s fires single sprites at 1.2, 1.45 and 4.8 s. None lives longer than 0.16 s, so the first
    // is gone before the second starts 0.25 s later, and the pair reads as a flicker.
    EffectKit::Burst(scene, root, "Lightning", kLightning)->transform().SetLocalPosition({0.0f, 40.0f, -90.0f});
    return root;
}

eng::GameObject* BuildFog(eng::Scene& scene) {
    eng::GameObject* root = scene.CreateObject("VFX_WEATHER_004");
    // The opening burst of 20 fills the bank at once; 3 a second living 7 to 11 s then hold it at
    // about 21 to 33 sprites, under the cap of 40. The emitter's duration of an hour keeps the
    // burst from coming round again with a short loop.
    EffectKit::Burst(scene, root, "Mist", kMist)->transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    return root;
}

}  // namespace

void GameContent::RegisterWeather(eng::Resources& r) {
    // Only the builder function is stored under the path, so each weather is built when it is
    // loaded. The path's last part repeats the root object's name; change both together, along
    // with whatever loads the path.
    r.Register("Prefabs/VFX/VFX_WEATHER_001", BuildClear);
    r.Register("Prefabs/VFX/VFX_WEATHER_002", BuildRain);
    r.Register("Prefabs/VFX/VFX_WEATHER_003", BuildStorm);
    r.Register("Prefabs/VFX/VFX_WEATHER_004", BuildFog);
}
