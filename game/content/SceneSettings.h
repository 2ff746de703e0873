#pragma once
// The scene settings of the game, in one place: arena geometry, the gyros' physical set-up, the
// participant palette, the look of every ambient, the water looks, the camera rig, fog and light,
// the death ring's timetable, and the scene objects GameManager works with.
//
// BuildGameScene() creates those objects and hands them to GameManager; RegisterGameContent()
// (GameContent.h) registers every template they and the match load.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Material.h"

class GameManager;

class SceneSettings {
public:
    // ---- Arena geometry (world units; the arena floor is the plane y = 0) ----------------------
    static constexpr float kArenaRadius = 14.0f;       // playable floor of every arena
    static constexpr float kArenaDepth = 3.0f;         // the platform's drum below the floor
    static constexpr float kRingRadius = 19.0f;        // death ring at full size (holder scale 1)
    static constexpr float kRingTop = 5.0f;            // ring wall from kRingBottom to kRingTop at scale 1
    static constexpr float kRingBottom = -10.0f;
    static constexpr float kWaterLevel = -1.6f;
    static constexpr float kKillPlaneY = -1.0f;        // top of the "Bound" plane under the arena
    static constexpr float kSpawnRadius = 10.0f;       // spawner's distance from the rotator's axis
    static constexpr float kHorizonRadius = 150.0f;    // a far wall so that every forward ray hits something
    // A gyro's clash ray: from anywhere inside the far wall it reaches the wall.
    static constexpr float kClashRayRange = 2.0f * (kHorizonRadius + 1.0f);

    // ---- The gyros' physical set-up (the gyro templates) ----------------------------------------
    struct GyroBody {
        float mass = 1.0f;
        float drag = 5.0f;          // per second: caps a computer gyro near the player's pace
        float angularDrag = 0.5f;
        float friction = 0.05f;     // sliding on a spinning tip
        float bounciness = 0.6f;    // gyro on gyro: 0.36; the floor has none
        float radius = 0.95f;       // collider (cylinder)
        float height = 1.1f;
        float visualScale = 0.88f;  // the model's rim reaches about radius
    };
    static const GyroBody& Gyro();

    // ---- Participants ------------------------------------------------------------------------
    // Label and leaderboard colours; the last entry is never drawn by the match start.
    static std::vector<glm::vec4> ParticipantColors();

    // ---- Ambients: index = stage "am" - 1, 0 on the home screen --------------------------------
    static std::vector<glm::vec4> AmbientColors();   // camera background and fog
    static std::vector<glm::vec4> LightColors();     // the main light
    static std::vector<glm::vec4> AmbientLights();   // the renderer's ambient term
    // Water looks: index = stage "wa" - 1 (clear blue, rain grey-green, dark storm, eerie red-violet).
    static std::vector<std::shared_ptr<eng::Material>> WaterMaterials();

    // ---- Camera, fog and light --------------------------------------------------------------
    static constexpr float kCameraFieldOfView = 42.0f;  // close enough that the gyros read well on a phone
    static constexpr float kFogStart = 60.0f;
    static constexpr float kFogEnd = 170.0f;
    static constexpr glm::vec3 kLightEuler{52.0f, -35.0f, 0.0f};
    static constexpr glm::vec3 kHomeCameraPosition{0.0f, 4.0f, 7.4f};  // the display gyro stands at the origin
    static constexpr glm::vec3 kHomeCameraEuler{24.0f, 180.0f, 0.0f};

    // ---- Death ring timetable (the "DeathRing" animation) -------------------------------------
    // At `time` seconds into the match: a countdown number (count > 0), the end of the countdown
    // and a shrink to `size` (size > 0), or the final warning (endGame) before the last shrink.
    struct RingStep {
        float time = 0.0f;
        int count = 0;
        float size = 0.0f;
        bool endGame = false;
    };
    static const std::vector<RingStep>& RingTimetable();
    // The last size: smaller than any gyro, so nothing survives inside it.
    static constexpr float kFinalRingSize = 0.02f;
};

// Creates the scene objects of the battle (camera rig, light, water, spawn rotator and spawner,
// power-up points, holders of arena, obstacles, weather, ring, gyros and the display gyro, the
// far horizon wall, the audio manager and the vibration component) and assigns GameManager's
// settings. Call once, after GameManager exists and before it starts.
void BuildGameScene(GameManager& gm);
