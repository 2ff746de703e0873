#pragma once
#include <glm/glm.hpp>
#include <memory>

// The physics baseline of the frame-cost targets: a bare Bullet world with N
// upright cylinders (rotation locked, like gyros) on a static ground disc,
// each pushed toward the centre every step the way gyros steer to the start
// point. No engine, no components. Bullet itself stays inside
// bench_physics.cpp, so a game benchmark can build the same world beside a
// match by including this header.
namespace bench {

struct BareWorldSettings {
    int bodies = 10;
    float bodyRadius = 0.5f;
    float bodyHeight = 0.5f;
    float mass = 1.0f;
    float drag = 1.0f;         // per second, as Rigidbody::SetDrag
    float seekForce = 50.0f;   // toward the centre, every step
    float spacing = 1.6f;      // start grid pitch
    float stepSeconds = 0.02f;
};

class BareBulletWorld {
public:
    explicit BareBulletWorld(const BareWorldSettings& settings = {});
    ~BareBulletWorld();
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    void Step();  // seek forces, then exactly one Bullet step
    int bodyCount() const;
    glm::vec3 position(int body) const;
    float discRadius() const;
    // Where body i starts; the engine-side benchmark places its bodies alike.
    static glm::vec3 StartPosition(const BareWorldSettings& s, int i);
    static float DiscRadiusFor(const BareWorldSettings& s);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bench
