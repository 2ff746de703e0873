#pragma once
// Plays the player's part the way a person would: holds the primary pointer and pushes the
// "Horizontal"/"Vertical" axes (source "autopilot") so that the player's gyro chases the nearest
// rival and keeps away from the arena's edge and the closing ring. For tests, benchmarks and the
// headless runner; it touches the gyro only through the input.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Gyro;

class Autopilot : public eng::Component {
public:
    static constexpr const char* kSource = "autopilot";

    float arenaRadius = 14.0f;      // setting: radius of the playable floor
    float ringRadius = 17.0f;       // setting: the death ring's radius at holder scale 1
    float edgeMargin = 3.5f;        // start turning back this far inside the safe radius
    glm::vec2 pointerAt{540.0f, 1400.0f};  // where the finger rests (window pixels)

    void Update() override;
    void OnDisable() override;

    // The world direction (x, z) the autopilot wants for a gyro at `position`, given the nearest
    // rival (none: only the edge matters) and the safe radius around the arena's centre.
    static glm::vec2 Steer(glm::vec2 position, const glm::vec2* rival, float safeRadius, float margin);
    // Joystick axes that move the player's gyro along world direction (x, z): the gyro negates
    // both axes (the match camera looks back along -z).
    static glm::vec2 AxesFor(glm::vec2 worldDirection) { return -worldDirection; }

    // The radius inside which the player is safe now: the floor, or the ring when it is smaller.
    float SafeRadius() const;

private:
    void Release();
    bool holding_ = false;
};
