#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

// A ray from the camera through a screen point, in world space.
struct ScreenRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

// A perspective camera looking along its transform's forward (+Z), with +Y up
// and +X to the right of the picture. The renderer draws the scene from the
// main camera and clears to its background colour.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int depth = 0;  // among several active cameras the highest depth is the main one

    // The camera the scene is drawn from: the active, enabled camera tagged
    // "MainCamera" with the highest depth, else any active camera with the
    // highest depth; null when there is none.
    static Camera* main();

    glm::mat4 ViewMatrix() const;  // world to OpenGL eye space (looking down -Z)
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Window pixels (origin top left, y down); z is the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    ScreenRay ScreenPointToRay(const glm::vec2& pixel) const;
    // Width / height of the screen the camera draws to.
    static float ScreenAspect();
};

}  // namespace eng
