/*
 * Supplies the fixed colours, water materials and ring timetable of a match, and builds the
 * permanent scene objects around a GameManager. BuildGameScene first copies the lists into the
 * manager, because light, fog, cameras and water then start from entry 0. It goes on to create the
 * camera rig, water, spawner, power-up points and holders, and leaves pointers to them in the
 * manager for the match to use. The colour and water lists are made anew on each call, while the
 * gyro settings and the timetable are built once and returned by reference.
 */
#include "game/content/SceneSettings.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Renderer.h"
#include "game/battle/AudioManager.h"
#include "game/battle/GyroLabels.h"
#include "game/battle/MainCamera.h"
#include "game/battle/VibrateController.h"
#include "game/core/GameManager.h"

namespace {

using glm::vec3;
using glm::vec4;

vec4 Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

}  // namespace

const SceneSettings::GyroBody& SceneSettings::Gyro() {
    // Created on the first call with the struct's default values and shared from then on, so the
    // returned reference stays valid.
    static const GyroBody body;
    return body;
}

std::vector<glm::vec4> SceneSettings::ParticipantColors() {
    return {
        Rgb(1.00f, 0.33f, 0.30f),  // red
        Rgb(1.00f, 0.62f, 0.18f),  // orange
        Rgb(1.00f, 0.90f, 0.25f),  // yellow
        Rgb(0.45f, 0.95f, 0.35f),  // green
        Rgb(0.30f, 0.92f, 0.90f),  // cyan
        Rgb(0.40f, 0.62f, 1.00f),  // blue
        Rgb(0.72f, 0.48f, 1.00f),  // violet
        Rgb(1.00f, 0.50f, 0.80f),  // pink
        Rgb(1.00f, 1.00f, 1.00f),  // white: the last entry, never drawn
    };
}

// DAY, EVENING, NIGHT, RAINING, FOGGY, THUNDERSTORM, HAUNTED, BLOODMOON
std::vector<glm::vec4> SceneSettings::AmbientColors() {
    // Used for both the fog and the camera background, so that distant scenery fades into the sky
    // without a visible edge. The three weather lists have eight entries each in the same order;
    // add or move a weather in all of them together.
    return {Rgb(0.55f, 0.78f, 0.95f), Rgb(0.95f, 0.58f, 0.42f), Rgb(0.06f, 0.09f, 0.20f), Rgb(0.42f, 0.48f, 0.55f),
            Rgb(0.72f, 0.75f, 0.78f), Rgb(0.16f, 0.18f, 0.25f), Rgb(0.20f, 0.28f, 0.22f), Rgb(0.30f, 0.06f, 0.08f)};
}

std::vector<glm::vec4> SceneSettings::LightColors() {
    // The colour of the scene's directional lighting, by the same weather index.
    return {Rgb(1.00f, 0.97f, 0.90f), Rgb(1.00f, 0.72f, 0.50f), Rgb(0.50f, 0.58f, 0.90f), Rgb(0.72f, 0.77f, 0.84f),
            Rgb(0.85f, 0.86f, 0.88f), Rgb(0.55f, 0.60f, 0.75f), Rgb(0.55f, 0.82f, 0.55f), Rgb(1.00f, 0.45f, 0.40f)};
}

std::vector<glm::vec4> SceneSettings::AmbientLights() {
    // The fill light that reaches surfaces from all sides, kept darker than the matching light
    // colour so that shapes keep their shading.
    return {Rgb(0.50f, 0.53f, 0.60f), Rgb(0.50f, 0.42f, 0.42f), Rgb(0.24f, 0.28f, 0.42f), Rgb(0.40f, 0.43f, 0.48f),
            Rgb(0.54f, 0.56f, 0.58f), Rgb(0.26f, 0.28f, 0.36f), Rgb(0.24f, 0.32f, 0.26f), Rgb(0.38f, 0.18f, 0.20f)};
}

std::vector<std::shared_ptr<eng::Material>> SceneSettings::WaterMaterials() {
    struct Look {
        const char* name;
        vec4 deep, light;
        // A different seed for each water, so they differ in pattern as well as in colour.
        uint32_t seed;
    };
    const Look looks[] = {
        {"water clear blue", Rgb(0.05f, 0.30f, 0.50f), Rgb(0.22f, 0.56f, 0.72f), 3},
        {"water rain grey-green", Rgb(0.13f, 0.24f, 0.25f), Rgb(0.30f, 0.42f, 0.42f), 5},
        {"water dark storm", Rgb(0.04f, 0.07f, 0.13f), Rgb(0.15f, 0.22f, 0.32f), 7},
        {"water eerie red-violet", Rgb(0.18f, 0.04f, 0.12f), Rgb(0.42f, 0.13f, 0.32f), 9},
    };
    std::vector<std::shared_ptr<eng::Material>> out;
    for (const Look& l : looks) {
        // White, because the two water colours are already in the texture and a tint would change
        // them.
        auto m = eng::Material::Make(vec4(1.0f), l.name);
        m->texture = eng::MakeWaterTexture(256, l.deep, l.light, l.seed);
        m->uvScale = {36.0f, 36.0f};
        m->uvScrollSpeed = {0.010f, 0.006f};
        m->detailStrength = 0.6f;
        // The detail layer drifts in another direction than the base texture, which hides the
        // repeating tiles and keeps the surface from sliding as one sheet.
        m->detailScrollSpeed = {-0.007f, 0.011f};
        m->specular = 0.7f;
        m->shininess = 60.0f;
        out.push_back(m);
    }
    return out;
}

// Three warnings a second apart, then the shrink; six shrinks, the last one (after the final
// warning) to a size no gyro fits in.
const std::vector<SceneSettings::RingStep>& SceneSettings::RingTimetable() {
    // The lambda runs once, on the first call; later calls return the same list.
    static const std::vector<RingStep> steps = [] {
        std::vector<RingStep> s;
        auto phase = [&s](float at, float size) {
            // Count 3 to 1 marks a warning, whose size of 0 is only filler; count 0 with a size
            // marks a shrink. A phase at 15 gives warnings at 12, 13 and 14 and the shrink to 0.82
            // at 15.
            for (int c = 3; c >= 1; --c) s.push_back({at - static_cast<float>(c), c, 0.0f, false});
            s.push_back({at, 0, size, false});
        };
        phase(15.0f, 0.82f);
        phase(35.0f, 0.66f);
        phase(55.0f, 0.50f);
        phase(73.0f, 0.36f);
        phase(89.0f, 0.22f);
        // The final warning comes one second before the last countdown starts at 101, so the list
        // stays in time order. Moving a phase must keep it more than three seconds after the step
        // before it.
        s.push_back({100.0f, 0, 0.0f, true});
        phase(104.0f, kFinalRingSize);
        return s;
    }();
    return steps;
}

namespace {

// Creates an object without a parent, so the position given is its place in the world.
eng::GameObject* Holder(eng::Scene& scene, const char* name, const vec3& pos = vec3(0.0f)) {
    eng::GameObject* go = scene.CreateObject(name);
    go->transform().SetPosition(pos);
    return go;
}

std::shared_ptr<eng::AnimationClip> ShakeClip() {
    auto clip = std::make_shared<eng::AnimationClip>("Shake");
    // The empty path means the object that carries the animator, here the lens. The swings shrink
    // from 0.45 to 0.08, and the clip starts and ends at zero so that the lens comes back to rest
    // where it was.
    clip->Position("", {{0.0f, vec3(0.0f)},
                        {0.04f, vec3(0.45f, -0.25f, 0.0f)},
                        {0.08f, vec3(-0.4f, 0.3f, 0.0f)},
                        {0.12f, vec3(0.3f, 0.15f, 0.0f)},
                        {0.17f, vec3(-0.2f, -0.2f, 0.0f)},
                        {0.23f, vec3(0.08f, 0.06f, 0.0f)},
                        {0.3f, vec3(0.0f)}});
    return clip;
}

eng::Camera* AddCamera(eng::GameObject& go, const vec4& background) {
    // Both the match and the home camera get this tag; they are told apart by which of them is
    // active.
    go.tag = "MainCamera";
    auto* cam = go.AddComponent<eng::Camera>();
    cam->fieldOfView = SceneSettings::kCameraFieldOfView;
    cam->nearClip = 0.5f;
    cam->farClip = 400.0f;
    cam->backgroundColor = background;
    return cam;
}

}  // namespace

void BuildGameScene(GameManager& gm) {
    eng::Scene& scene = eng::Engine::Get().scene();
    const auto ambient = SceneSettings::AmbientColors();

    // These lists must be filled before the rest of the function, which reads their first entries.
    gm.participantColor = SceneSettings::ParticipantColors();
    gm.ambientColor = ambient;
    gm.lightColor = SceneSettings::LightColors();
    gm.ambientLightColor = SceneSettings::AmbientLights();
    gm.listWaterMaterial = SceneSettings::WaterMaterials();
    gm.startPoin = vec3(0.0f);

    // Light and fog.
    eng::GameObject* light = Holder(scene, "GameLighting");
    light->transform().SetRotation(eng::EulerDegrees(SceneSettings::kLightEuler));
    gm.gameLighting = light->AddComponent<eng::Light>();
    gm.gameLighting->color = gm.lightColor[0];
    // Without a renderer the fog setup is skipped and gm.fog is not set here, so code using that
    // pointer has to allow for it.
    if (eng::Renderer* renderer = eng::Renderer::Get()) {
        eng::RenderSettings& rs = renderer->settings();
        rs.fog = true;
        rs.fogMode = eng::FogMode::Linear;
        rs.fogStart = SceneSettings::kFogStart;
        rs.fogEnd = SceneSettings::kFogEnd;
        rs.fogColor = ambient[0];
        rs.ambientLight = gm.ambientLightColor[0];
        // Points into the renderer's own settings: a change through gm.fog takes effect directly,
        // and the pointer is good only while the renderer lives.
        gm.fog = &rs;
    }

    // Camera rig: the match camera (its lens on a child, so the shake moves only the lens) and
    // the home camera looking at the display gyro.
    eng::GameObject* rig = Holder(scene, "MainCamera");
    auto* mainCamera = rig->AddComponent<MainCamera>();
    eng::GameObject* gameplay = scene.CreateObject("CameraGameplay", &rig->transform());
    eng::GameObject* lens = scene.CreateObject("Camera", &gameplay->transform());
    mainCamera->camera = AddCamera(*lens, ambient[0]);
    // The animator has to be on the lens and not on its parent, because the shake clip moves the
    // object it is attached to and would overwrite the offset set below.
    mainCamera->animator = lens->AddComponent<eng::Animator>();
    mainCamera->animator->AddState(ShakeClip());
    eng::GameObject* home = scene.CreateObject("CameraHome", &rig->transform());
    home->transform().SetPosition(SceneSettings::kHomeCameraPosition);
    home->transform().SetRotation(eng::EulerDegrees(SceneSettings::kHomeCameraEuler));
    AddCamera(*home, ambient[0]);
    // Switched off at the start, which leaves the gameplay camera as the only active one of the
    // two.
    home->SetActive(false);
    mainCamera->cameraGameplay = gameplay;
    mainCamera->cameraHome = home;
    gameplay->transform().SetPosition(MainCamera::kGameplayOffset);
    gameplay->transform().SetRotation(eng::EulerDegrees(MainCamera::kGameplayEuler));
    gm.mainCamera = mainCamera;
    rig->AddComponent<GyroLabels>();  // keeps the gyros' name labels apart as this camera sees them

    // Water, with a far wall that every forward ray of a gyro meets (it never reaches a gyro).
    eng::GameObject* water = Holder(scene, "Water", {0.0f, SceneSettings::kWaterLevel, 0.0f});
    gm.water = water->AddComponent<eng::MeshRenderer>(eng::Mesh::Plane(600.0f, 600.0f, 1), gm.listWaterMaterial[0]);
    eng::GameObject* horizon = Holder(scene, "Horizon", {0.0f, -60.0f, 0.0f});
    auto wall = eng::Mesh::Ring(SceneSettings::kHorizonRadius, SceneSettings::kHorizonRadius + 1.0f, 120.0f, 32);
    // Only a collider is added, so the wall is met by rays but not drawn. The mesh serves just to
    // supply its points and triangles.
    horizon->AddComponent<eng::MeshCollider>()->SetMesh(wall->positions, wall->indices);

    // Spawning: the rotator turns, its off-centre child is where each gyro arrives.
    eng::GameObject* rotator = Holder(scene, "RotatorSpawner");
    eng::GameObject* spawner = scene.CreateObject("Spawner", &rotator->transform());
    // Offset along the rotator's Z axis, so turning the parent carries this point round a circle
    // of kSpawnRadius while its height stays the same.
    spawner->transform().SetLocalPosition({0.0f, 0.05f, SceneSettings::kSpawnRadius});
    gm.rotatorSpawner = &rotator->transform();
    gm.spawner = &spawner->transform();

    // Power-up points: an inner and an outer triangle; the last point is never drawn.
    eng::GameObject* points = Holder(scene, "PowerUpPoints");
    // Pairs of radius and angle in degrees. The outer triangle is turned by 60 degrees against the
    // inner one, so its points fall between the inner angles.
    const float spots[][2] = {{4.5f, 30.0f}, {4.5f, 150.0f}, {4.5f, 270.0f}, {9.5f, 90.0f},
                              {9.5f, 210.0f}, {9.5f, 330.0f}, {9.5f, 0.0f}};
    // Dropped first so that a second build does not leave pointers to the points of an earlier
    // scene in the list.
    gm.spawnPositionPowerup.clear();
    for (const auto& s : spots) {
        eng::GameObject* p = scene.CreateObject("PowerUpPoint", &points->transform());
        float a = glm::radians(s[1]);
        // Z is negated as in the obstacle sets, so angles run the same way in both: radius 4.5 at
        // 270 degrees gives (0, 0, 4.5).
        p->transform().SetLocalPosition({s[0] * std::cos(a), 0.0f, -s[0] * std::sin(a)});
        gm.spawnPositionPowerup.push_back(&p->transform());
    }

    // Holders of what the arena loader and the match create.
    gm.parentArena = &Holder(scene, "Arena")->transform();
    eng::GameObject* obstacles = Holder(scene, "Obstacles");
    // Inactive at first, so obstacles loaded under it stay hidden until the holder is switched on.
    // The death ring's holder below works the same way.
    obstacles->SetActive(false);
    gm.parentObstacle = &obstacles->transform();
    gm.parentWeather = &Holder(scene, "Weather")->transform();
    eng::GameObject* ring = Holder(scene, "DeathRingParent");
    ring->SetActive(false);
    gm.deathRingParent = &ring->transform();
    gm.parentGyro = &Holder(scene, "Gyros")->transform();
    gm.parentDisplayGyro = &Holder(scene, "DisplayGyro")->transform();

    // Feedback.
    gm.vibrationController = Holder(scene, "VibrateController")->AddComponent<VibrateController>();
    // An existing manager is kept, so building the scene again does not add a second one.
    if (!eng::FindObjectOfType<AudioManager>(true)) Holder(scene, "AudioManager")->AddComponent<AudioManager>();
}
