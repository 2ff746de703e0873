#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/render/Image.h"

namespace eng {

// A value picked uniformly between two bounds for every new particle.
struct MinMax {
    float min = 0.0f, max = 0.0f;
    MinMax(float v = 0.0f) : min(v), max(v) {}  // NOLINT: a constant converts implicitly
    MinMax(float lo, float hi) : min(lo), max(hi) {}
    float Pick(Random& r) const { return min == max ? min : r.Range(min, max); }
};

// Where new particles start and which way they fly (in the object's axes).
enum class ParticleShape {
    Sphere,  // anywhere within `shapeRadius`, flying outward
    Cone,    // from a disc of `shapeRadius` facing +Y, within `coneAngle` of +Y
    Circle,  // on a circle of `shapeRadius` in the XZ plane, flying outward
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 10;
};

struct Particle {
    glm::vec3 position{0.0f};  // world space (or local, without `worldSpace`)
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};     // at birth
    float size = 1.0f;         // at birth, world units
    float age = 0.0f;
    float lifetime = 1.0f;
    float rotation = 0.0f;     // radians
};

// Camera-facing billboard particles, simulated on the CPU every frame with the
// scaled frame time (so they freeze with a time scale of 0, and behave the
// same with or without a window).
class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Main
    float duration = 1.0f;       // one emission cycle, seconds
    bool looping = true;
    bool playOnAwake = true;     // (re)starts whenever the object becomes active
    MinMax startLifetime{1.0f};
    MinMax startSpeed{2.0f};
    MinMax startSize{0.3f};
    MinMax startRotation{0.0f};  // degrees
    glm::vec4 startColor{1.0f};
    std::optional<glm::vec4> startColorAlt;  // when set, each particle picks between the two
    float gravityModifier = 0.0f;  // multiples of 9.81 downward
    float drag = 0.0f;             // fraction of speed lost per second
    int maxParticles = 1000;
    bool worldSpace = true;        // false: particles move with the object
    // Emission
    float rateOverTime = 10.0f;    // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    // Shape
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.5f;
    float coneAngle = 25.0f;       // degrees
    // Over lifetime: colour and size go from their start value to start * end
    glm::vec4 endColorMultiplier{1.0f, 1.0f, 1.0f, 0.0f};
    float endSizeMultiplier = 1.0f;
    // Look
    ImagePtr texture;              // none: a soft round dot
    bool additive = false;         // glows add light instead of covering

    void Play();                   // starts a new cycle (keeps living particles)
    void Stop(bool clear = false); // stops emitting; living particles play out unless `clear`
    void Clear();                  // removes every particle
    void Emit(int count);          // spawns particles now, playing or not
    void Simulate(float dt);       // advances by dt seconds (Update calls it)

    // Playing: from Play until Stop, or until a non-looping cycle has ended
    // and its last particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return cycleTime_; }  // seconds into the current cycle
    const std::vector<Particle>& particles() const { return particles_; }
    void SetSeed(uint64_t seed) { random_.Seed(seed); }

    // The colour and size of a particle now.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SpawnOne();
    float ScaleFactor() const;

    std::vector<Particle> particles_;
    Random random_;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace eng
