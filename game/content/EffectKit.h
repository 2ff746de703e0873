#pragma once
// Building blocks of effect templates: a particle object configured in place, glow materials.
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {
class GameObject;
class ParticleSystem;
class Scene;
}  // namespace eng

class EffectKit {
public:
    // An object (under `parent`, or a root) with a particle system that plays once, emitting only
    // its bursts, until `setup` says otherwise.
    static eng::GameObject* Burst(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                                  const std::function<void(eng::ParticleSystem&)>& setup);
    // Unlit, additive, two-sided: glows, halos, energy walls. Not fogged.
    static eng::MaterialPtr GlowMaterial(const glm::vec3& color, float alpha);

    // One shared mesh or material per key, made on first use: instances of a template then
    // share their geometry on the GPU instead of uploading it again.
    static eng::MeshPtr SharedMesh(const std::string& key, const std::function<eng::MeshPtr()>& make);
    static eng::MaterialPtr SharedMaterial(const std::string& key, const std::function<eng::MaterialPtr()>& make);
};
