#pragma once
// Small idle motions of decorative content: turning and bobbing. Both follow game time, so they
// slow down with the end-of-match slow motion and stop while the game is paused.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

// Turns its object about its local axes at a steady rate.
class Spinner : public eng::Component {
public:
    glm::vec3 degreesPerSecond{0.0f, 90.0f, 0.0f};
    void Update() override;
};

// Moves its object up and down around the local height it had when it started.
class Hover : public eng::Component {
public:
    float amplitude = 0.2f;  // world units
    float period = 2.0f;     // seconds per bob
    float phase = 0.0f;      // 0..1 of a period
    void Start() override;
    void Update() override;

private:
    float baseY_ = 0.0f;
    float time_ = 0.0f;
};
