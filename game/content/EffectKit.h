#pragma once
// Building blocks of effect templates: a particle object configured in place, glow materials.
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

// The settings an effect gives its particle system, written as designated initializers; what
// is left out keeps the burst's own (plays once, bursts only) or the particle system's default.
struct BurstLook {
    std::optional<bool> looping = std::nullopt;
    std::optional<float> duration = std::nullopt;
    std::optional<float> rateOverTime = std::nullopt;
    std::optional<std::vector<eng::ParticleBurst>> bursts = std::nullopt;  // EffectKit::AtStart(n): one at the start
    std::optional<eng::ParticleShape> shape = std::nullopt;
    std::optional<float> shapeRadius = std::nullopt;
    std::optional<float> coneAngle = std::nullopt;
    std::optional<eng::MinMax> startSpeed = std::nullopt;
    std::optional<eng::MinMax> startLifetime = std::nullopt;
    std::optional<eng::MinMax> startSize = std::nullopt;
    std::optional<eng::MinMax> startRotation = std::nullopt;
    std::optional<glm::vec4> startColor = std::nullopt;
    std::optional<glm::vec4> startColorAlt = std::nullopt;
    std::optional<float> gravityModifier = std::nullopt;
    std::optional<float> drag = std::nullopt;
    std::optional<glm::vec4> endColorMultiplier = std::nullopt;
    std::optional<float> endSizeMultiplier = std::nullopt;
    std::optional<int> maxParticles = std::nullopt;
    std::optional<bool> worldSpace = std::nullopt;
    std::optional<bool> additive = std::nullopt;

    void ApplyTo(eng::ParticleSystem& ps) const;
};

class EffectKit {
public:
    // An object (under `parent`, or a root) with a particle system that plays once, emitting only
    // its bursts, until `setup` says otherwise.
    static eng::GameObject* Burst(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                                  const std::function<void(eng::ParticleSystem&)>& setup);
    static eng::GameObject* Burst(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                                  const BurstLook& look);
    // A single burst of `count` particles at the start of each cycle.
    static std::vector<eng::ParticleBurst> AtStart(int count) { return {{0.0f, count}}; }
    // Unlit, additive, two-sided: glows, halos, energy walls. Not fogged.
    static eng::MaterialPtr GlowMaterial(const glm::vec3& color, float alpha);

    // One shared mesh or material per key, made on first use: instances of a template then
    // share their geometry on the GPU instead of uploading it again.
    static eng::MeshPtr SharedMesh(const std::string& key, const std::function<eng::MeshPtr()>& make);
    static eng::MaterialPtr SharedMaterial(const std::string& key, const std::function<eng::MaterialPtr()>& make);
};
