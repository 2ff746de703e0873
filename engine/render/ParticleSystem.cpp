/*
 * Update hands the frame time to Simulate, which ages, moves and removes the living particles
 * before it emits new ones, so a newborn first moves in the next step. Rate, bursts and manual
 * Emit calls all end in SpawnOne, which enforces the cap and draws from the system's own random
 * stream. Two flags steer this: emitting_ gates new particles, while playing_ can outlast it until
 * the last particle dies.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

namespace {
// Each system gets its own stream, so effects never disturb the game's shared random source.
uint64_t NextSeed() {
    static uint64_t n = 0;
    return 0xC0FFEE1234ull + 7919ull * ++n;
}
}  // namespace

ParticleSystem::ParticleSystem() : random_(NextSeed()) { RenderRegistry<ParticleSystem>::Add(this); }
ParticleSystem::~ParticleSystem() { RenderRegistry<ParticleSystem>::Remove(this); }

void ParticleSystem::Play() {
    // Repeated calls do not restart a running cycle; once a non-looping one has stopped emitting,
    // Play begins anew even with particles alive.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

float ParticleSystem::ScaleFactor() const {
    if (!gameObject()) return 1.0f;
    glm::vec3 s = glm::abs(transform().lossyScale());
    // One factor serves all axes, so a scale of (1, 2, -3) gives 3.
    return std::max({s.x, s.y, s.z});
}

void ParticleSystem::SpawnOne() {
    // At the cap new particles are dropped; living ones are never replaced.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Random& r = random_;
    const float twoPi = glm::two_pi<float>();
    glm::vec3 offset(0.0f), dir(0.0f, 1.0f, 0.0f);
    switch (shape) {
        case ParticleShape::Sphere: {
            // A uniform height plus a uniform angle spreads directions evenly over the sphere; max
            // guards the root against rounding below zero.
            float z = r.Range(-1.0f, 1.0f), a = r.Range(0.0f, twoPi), s = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {s * std::cos(a), z, s * std::sin(a)};
            // The cube root fills the volume evenly: half the radius holds an eighth of the
            // volume, and cbrt(0.125) = 0.5.
            offset = dir * (shapeRadius * std::cbrt(r.Value()));
            break;
        }
        case ParticleShape::Cone: {
            // The square root spreads starts evenly over the disc instead of crowding its centre.
            float a = r.Range(0.0f, twoPi), k = std::sqrt(r.Value());
            offset = glm::vec3(std::cos(a), 0, std::sin(a)) * (shapeRadius * k);
            // Particles from the rim leave at the full angle, from the centre straight up.
            float tilt = glm::radians(coneAngle) * (shapeRadius > 0 ? k : r.Value());
            dir = {std::sin(tilt) * std::cos(a), std::cos(tilt), std::sin(tilt) * std::sin(a)};
            break;
        }
        case ParticleShape::Circle: {
            float a = r.Range(0.0f, twoPi);
            dir = {std::cos(a), 0, std::sin(a)};
            offset = dir * shapeRadius;
            break;
        }
    }
    float scale = ScaleFactor();
    Particle p;
    // The floor keeps the age / lifetime divisions in ColorOf and SizeOf away from zero.
    p.lifetime = std::max(1e-3f, startLifetime.Pick(r));
    p.size = startSize.Pick(r) * scale;
    p.rotation = glm::radians(startRotation.Pick(r));
    p.color = startColorAlt ? glm::mix(startColor, *startColorAlt, r.Value()) : startColor;
    float speed = startSpeed.Pick(r);
    if (worldSpace && gameObject()) {
        const Transform& t = transform();
        glm::quat q = t.rotation();
        // World particles take the object's pose once, here, and ignore its later movement.
        p.position = t.position() + q * (offset * scale);
        p.velocity = q * dir * (speed * scale);
    } else {
        p.position = offset;  // the object's matrix scales local particles when drawn
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Age and move the living ones.
    const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    // Clamped so that strong drag on a long step stops a particle rather than reversing it: drag 5
    // with dt 0.25 gives 0, not -0.25.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so it is processed next; the order
            // of particles is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emit over the elapsed time, cycle by cycle; bursts fire once per cycle.
    const float cycle = std::max(0.01f, duration);
    float remaining = dt;
    while (emitting_ && remaining > 0.0f) {
        // A step never crosses a cycle's end: with a cycle of 1, a time of 0.9 and dt 0.3, it runs
        // 0.1, wraps, then runs 0.2.
        float step = std::min(remaining, cycle - cycleTime_);
        float from = cycleTime_, to = cycleTime_ + step;
        // The range excludes its end, so a burst on the border of two steps fires once.
        for (const ParticleBurst& b : bursts)
            if (b.time >= from && b.time < to) Emit(b.count);
        // Fractions carry over between steps: at rate 10 and dt 0.016 each adds 0.16, and the
        // seventh reaches 1.12, spawning one and keeping 0.12.
        emitCarry_ += std::max(0.0f, rateOverTime) * step;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        cycleTime_ = to;
        remaining -= step;
        // The tolerance absorbs rounding that would leave a sliver of the cycle.
        if (cycleTime_ >= cycle - 1e-6f) {
            if (looping) {
                cycleTime_ = 0.0f;
            } else {
                cycleTime_ = cycle;
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.color * glm::mix(glm::vec4(1.0f), endColorMultiplier, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * glm::mix(1.0f, endSizeMultiplier, t);
}

void ParticleSystem::OnEnable() {
    if (!playOnAwake) return;
    Clear();
    // Play returns early while both flags are set, so they are dropped first.
    playing_ = emitting_ = false;
    Play();
}

void ParticleSystem::OnDisable() {
    Clear();
    playing_ = emitting_ = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

}  // namespace eng
