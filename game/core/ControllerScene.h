#pragma once
// The objects of the scene the game controller works with: the camera, the spawners and the
// holders of the gyros, power-ups and display gyro, set by the scene builder before the
// controller starts. GameManager derives from this (the fields keep their names there); code that
// needs only these includes this header and reaches them through ControllerScene::Instance().
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

class MainCamera;
class VibrateController;
namespace eng {
class Transform;
class Template;
}  // namespace eng

class ControllerScene {
public:
    // The game controller's scene objects (the controller is created when missing, as by
    // GameManager::Instance()); none once shutdown has begun.
    static ControllerScene* Instance();

    eng::Ref<MainCamera> mainCamera;                 // setting
    glm::vec3 startPoin{0.0f};                       // setting: every gyro steers here until it engages
    eng::Transform* rotatorSpawner = nullptr;        // setting: turned before each spawn
    eng::Transform* spawner = nullptr;               // setting: child of rotatorSpawner; spawn position
    std::shared_ptr<const eng::Template> gyroCanvas; // the name-label template, loaded at start-up
    eng::Transform* parentGyro = nullptr;            // setting
    std::vector<eng::Transform*> spawnPositionPowerup;  // setting
    std::vector<glm::vec4> participantColor;         // setting
    eng::Transform* parentDisplayGyro = nullptr;     // setting
    eng::Ref<VibrateController> vibrationController; // setting

protected:
    ControllerScene() = default;
    ~ControllerScene() = default;
};
