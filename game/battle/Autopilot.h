#pragma once
// Plays the player's part the way a decent person would: holds the primary pointer and pushes the
// "Horizontal"/"Vertical" axes (source "autopilot") so that the player's gyro chases the nearest
// rival and keeps away from the arena's edge and the closing ring. Like a thumb on a phone it
// looks at the arena only a few times a second and holds the stick in between, aims a little off,
// and now and then chases a rival too far towards the edge. For tests, benchmarks and the
// headless runner; it touches the gyro only through the input. Its own random source is seeded
// from the game's seed, so a seed replays the same matches and the game's draws are left alone.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"

class Gyro;

class Autopilot : public eng::Component {
public:
    static constexpr const char* kSource = "autopilot";

    float arenaRadius = 14.0f;      // setting: radius of the playable floor
    float ringRadius = 19.0f;       // setting: the death ring's radius at holder scale 1
    float edgeMargin = 3.5f;        // start turning back this far inside the safe radius
    glm::vec2 pointerAt{540.0f, 1400.0f};  // where the finger rests (window pixels)

    // How human it plays. A perfect pilot: reaction 0, noise 0, over-commit 0.
    float reactionMin = 0.25f;      // seconds between two looks at the arena
    float reactionMax = 0.55f;
    float aimNoiseDegrees = 20.0f;  // the aim is off by up to this much, either way
    float overCommitChance = 0.35f;   // per look at a rival near the edge: go for it
    float overCommitSeconds = 0.9f;   // for this long the edge is forgotten until it is crossed
    float distractedChance = 0.06f;   // per look: the next look comes late
    float distractedMin = 0.8f;
    float distractedMax = 1.4f;

    void Update() override;
    void OnDisable() override;

    // The world direction (x, z) the autopilot wants for a gyro at `position`, given the nearest
    // rival (none: only the edge matters) and the safe radius around the arena's centre.
    static glm::vec2 Steer(glm::vec2 position, const glm::vec2* rival, float safeRadius, float margin);
    // `direction` turned by `degrees` about the vertical axis (counter-clockwise seen from above).
    static glm::vec2 Turn(glm::vec2 direction, float degrees);
    // Joystick axes that move the player's gyro along world direction (x, z): the gyro negates
    // both axes (the match camera looks back along -z).
    static glm::vec2 AxesFor(glm::vec2 worldDirection) { return -worldDirection; }

    // The radius inside which the player is safe now: the floor, or the ring when it is smaller.
    float SafeRadius() const;

private:
    void Look(Gyro& player);  // one look at the arena: a new stick position
    void Release();
    eng::Random random_;
    bool seeded_ = false;
    bool holding_ = false;
    float untilLook_ = 0.0f;  // seconds to the next look
    float committed_ = 0.0f;  // seconds of over-commitment left
    glm::vec2 axes_{0.0f};    // held between looks
};
