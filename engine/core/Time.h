#pragma once
#include <cstdint>

namespace eng {

// The engine's clock for game logic. Game time is scaled by timeScale; the
// fixed step is in game time, so a time scale of 0 stops fixed steps too.
struct TimeState {
    double time = 0.0;             // game time since start (scaled)
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;        // scaled
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // caps the fixed steps one frame may run
    uint64_t frameCount = 0;       // frames begun so far
    uint64_t fixedStepCount = 0;   // physics steps completed so far
    int targetFrameRate = 30;
    bool inFixedStep = false;
};

// Static access to the running engine's time, in the terms game code uses.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static double time();
    static double unscaledTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static uint64_t frameCount();
    static uint64_t fixedStepCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static TimeState& State();
};

}  // namespace eng
