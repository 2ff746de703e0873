/*
 * Turns objects at a steady rate, or swings their height in a sine around the height read in
 * Start, which must run before the first Update.
 */
#include "game/content/ContentMotion.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Spinner::Update() { transform().Rotate(degreesPerSecond * eng::Time::deltaTime()); }

void Hover::Start() { baseY_ = transform().localPosition().y; }

void Hover::Update() {
    time_ += eng::Time::deltaTime();
    glm::vec3 p = transform().localPosition();
    // The lower limit keeps a period of 0 from dividing by zero.
    float a = glm::two_pi<float>() * (time_ / std::max(period, 0.01f) + phase);
    p.y = baseY_ + amplitude * std::sin(a);
    transform().SetLocalPosition(p);
}
