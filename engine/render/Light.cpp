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
    // Registry order is not creation order; pick deterministically by the brightest.
    return RenderRegistry<Light>::Best(e->scene(), [](Light* a, Light* b) { return a->intensity > b->intensity; });
}

}  // namespace eng
