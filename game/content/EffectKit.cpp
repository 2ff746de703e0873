/*
 * Creates particle objects and the glow materials and meshes that effects share. Both Burst
 * overloads end in the one taking a function, which sets play-once defaults and then lets the
 * caller change them; a BurstLook goes the same way through ApplyTo. The shared caches live in
 * static maps, so what they hold stays alive until the program ends.
 */
#include "game/content/EffectKit.h"

#include <map>

#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

eng::GameObject* EffectKit::Burst(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                                  const std::function<void(eng::ParticleSystem&)>& setup) {
    eng::GameObject* go = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->looping = false;
    ps->rateOverTime = 0.0f;
    ps->playOnAwake = true;
    // Runs after the defaults above so that the caller's values win; an empty function leaves them
    // as they are.
    if (setup) setup(*ps);
    return go;
}

eng::GameObject* EffectKit::Burst(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                                  const BurstLook& look) {
    // Capturing by reference is enough because the setup runs before Burst returns and is not
    // stored here.
    return Burst(scene, parent, name, [&look](eng::ParticleSystem& ps) { look.ApplyTo(ps); });
}

void BurstLook::ApplyTo(eng::ParticleSystem& ps) const {
    // Copies only fields that hold a value, so an explicit false or 0 is still applied while an
    // unset field changes nothing.
    auto set = [](auto& field, const auto& value) {
        if (value) field = *value;
    };
    set(ps.looping, looping);
    set(ps.duration, duration);
    set(ps.rateOverTime, rateOverTime);
    set(ps.bursts, bursts);
    set(ps.shape, shape);
    set(ps.shapeRadius, shapeRadius);
    set(ps.coneAngle, coneAngle);
    set(ps.startSpeed, startSpeed);
    set(ps.startLifetime, startLifetime);
    set(ps.startSize, startSize);
    set(ps.startRotation, startRotation);
    set(ps.startColor, startColor);
    // Handed over as an optional, not unwrapped like the others; the check keeps an unset one from
    // overwriting the system's own.
    if (startColorAlt) ps.startColorAlt = startColorAlt;
    set(ps.gravityModifier, gravityModifier);
    set(ps.drag, drag);
    set(ps.endColorMultiplier, endColorMultiplier);
    set(ps.endSizeMultiplier, endSizeMultiplier);
    set(ps.maxParticles, maxParticles);
    set(ps.worldSpace, worldSpace);
    set(ps.additive, additive);
}

eng::MaterialPtr EffectKit::GlowMaterial(const glm::vec3& color, float alpha) {
    auto m = eng::Material::Make(glm::vec4(color, alpha), "glow");
    m->transparent = true;
    m->additive = true;
    m->unlit = true;
    m->doubleSided = true;
    m->fog = false;
    m->specular = 0.0f;
    return m;
}

eng::MeshPtr EffectKit::SharedMesh(const std::string& key, const std::function<eng::MeshPtr()>& make) {
    static std::map<std::string, eng::MeshPtr> meshes;
    // Looking up a new key inserts a null pointer, which triggers make. Later calls ignore their
    // make, so a key must stand for one fixed look. Callers share the object, and changing it
    // changes it for all of them.
    auto& m = meshes[key];
    if (!m) m = make();
    return m;
}

eng::MaterialPtr EffectKit::SharedMaterial(const std::string& key, const std::function<eng::MaterialPtr()>& make) {
    static std::map<std::string, eng::MaterialPtr> materials;
    auto& m = materials[key];
    // A null result is not remembered as done: the next call with this key tries again.
    if (!m) m = make();
    return m;
}
