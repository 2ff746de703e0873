#pragma once
#include <glm/glm.hpp>
#include <map>
#include <memory>

// The physics floor of the frame-cost targets: a bare Bullet world of N upright cylinders
// (rotation locked, like gyros) on a static ground disc with the match's other statics (a kill
// plane box and a far wall of triangles), no engine and no components. Each body is held to a home
// point on a spread grid by a spring, so that it touches only the ground, except `touchingPairs`
// pairs whose homes overlap and which stay pressed together: the number of touching body pairs is
// set to what the match measured, not left to pile up. Bullet itself stays inside
// bench_physics.cpp, so a game benchmark can build the same world beside a match.
namespace bench {

struct BareWorldSettings {
    int bodies = 10;
    float bodyRadius = 0.5f;
    float bodyHeight = 0.5f;
    float mass = 1.0f;
    float drag = 1.0f;          // per second, as Rigidbody::SetDrag
    float bodyFriction = 0.05f;
    float bodyBounciness = 0.2f;
    float groundFriction = 0.05f;
    float groundRadius = 0.0f;  // 0: just wider than the home grid
    float homeStiffness = 40.0f;  // spring toward the home point, per metre
    float spacing = 2.2f;       // home grid pitch: more than a diameter, so neighbours never touch
    int touchingPairs = 0;      // pairs pressed together
    float stepSeconds = 0.02f;
    // 0: the homes stay put. Else the whole grid of homes travels at this speed around a circle of
    // formationOrbit metres about the middle, every body following its home: bodies in motion,
    // with the same pairs touching and no new ones.
    float formationSpeed = 0.0f;
    float formationOrbit = 20.0f;
};

// The match benchmark's spawn circle and floor radius, which the bare world's ground copies. The
// circle has room for every arrival by the game's own rule, which sets down no more gyros than fit
// around it at 2 m of chord each (a gyro of scale 1 is 1 m wide from its axis, whatever the
// bodies here measure): 2.5 m of circumference a gyro, so that none is turned away.
inline float MatchSpawnRadius(const BareWorldSettings& s) {
    constexpr float kCircleMetresPerGyro = 2.5f;
    const float r = static_cast<float>(s.bodies) * kCircleMetresPerGyro / 6.2831853f;
    return r > 10.0f ? r : 10.0f;
}
inline float MatchFloorRadius(const BareWorldSettings& s) {
    const float r = MatchSpawnRadius(s) + 20.0f;
    return r > 3000.0f ? r : 3000.0f;
}

// Touching body pairs a match of n gyros averaged over its measured frames; the bare world of the
// same size in the same process takes it as its touchingPairs.
inline std::map<int, double>& MeasuredTouchingPairs() {
    static std::map<int, double> m;
    return m;
}
// The same for the gyros' mean speed over the floor (m/s), which the moving bare world takes.
inline std::map<int, double>& MeasuredSpeeds() {
    static std::map<int, double> m;
    return m;
}

class BareBulletWorld {
public:
    explicit BareBulletWorld(const BareWorldSettings& settings = {});
    ~BareBulletWorld();
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    void Step();  // spring forces (toward the homes where they are now), then exactly one Bullet step
    int bodyCount() const;
    glm::vec3 position(int body) const;
    float discRadius() const;
    int touchingBodyPairs() const;  // after the last step
    // Where body i starts (its home); the engine-side benchmark places its bodies alike.
    static glm::vec3 StartPosition(const BareWorldSettings& s, int i);
    static float DiscRadiusFor(const BareWorldSettings& s);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bench
