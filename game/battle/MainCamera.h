#pragma once
// The camera controller: two camera objects (home and match), the match camera's follow offset
// that eases in after every switch and grows with the player's knock-outs, and its shake.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class Camera;
class GameObject;
}  // namespace eng

class MainCamera : public eng::Component {
public:
    enum class CAMERA_POSITION { START = 0, GAMEPLAY = 1 };

    // Follow offsets and view angles of the two positions.
    static constexpr glm::vec3 kGameplayOffset{0.0f, 35.0f, 30.0f};
    static constexpr glm::vec3 kStartOffset{0.0f, 2.7f, 4.2f};
    static constexpr glm::vec3 kGameplayEuler{50.0f, 180.0f, 0.0f};
    static constexpr glm::vec3 kStartEuler{28.0f, 180.0f, 0.0f};

    eng::GameObject* cameraGameplay = nullptr;  // setting: follows the target during a match
    eng::GameObject* cameraHome = nullptr;      // setting: the home screen's camera, never moved
    CAMERA_POSITION currentCameraPosition = CAMERA_POSITION::GAMEPLAY;
    eng::Ref<eng::GameObject> target;           // the followed gyro
    glm::vec3 addCamPos{0.0f};
    eng::Camera* camera = nullptr;              // setting: its background follows the ambient
    eng::Animator* animator = nullptr;          // setting: plays "Shake"
    int increment = 0;                          // extra height and distance per knock-out by the player
    float t = 0.0f;
    glm::vec3 targetAddCamPos{0.0f};
    float timeToReachTarget = 0.0f;

    void Start() override;
    void LateUpdate() override;

    void SetCameraPosition(CAMERA_POSITION cameraPosition);
    void ResetCamera();
    void DoShake();
    // The "Shake" state plus a jolt of its own that grows with `strength` (0..1) and dies out
    // over kJoltSeconds: a hard clash shakes the view harder than a graze.
    void DoShake(float strength);
    static constexpr float kJoltSeconds = 0.3f;
    static constexpr float kJoltAmplitude = 0.9f;  // world units at strength 1
    float jolt = 0.0f;        // strength of the running jolt
    float joltLeft = 0.0f;    // its seconds left
};
