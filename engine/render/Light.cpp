#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

Light::Light() { RenderRegistry<Light>::Add(this); }
Light::~Light() { RenderRegistry<Light>::Remove(this); }

glm::vec3 Light::direction() const { return glm::normalize(transform().forward()); }

Light* Light::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    static std::vector<Light*> active;
    RenderRegistry<Light>::Active(e->scene(), active);
    // Registry order is not creation order; pick deterministically by the brightest.
    Light* best = nullptr;
    for (Light* l : active)
        if (!best || l->intensity > best->intensity) best = l;
    return best;
}

}  // namespace eng
