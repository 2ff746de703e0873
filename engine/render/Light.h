#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

// A directional light shining along its transform's forward (+Z). The
// renderer lights the scene with the first active one.
class Light : public Component {
public:
    Light();
    ~Light() override;

    glm::vec4 color{1.0f};
    float intensity = 1.0f;

    glm::vec3 direction() const;  // unit vector the light travels along
    static Light* main();         // null when there is none
};

}  // namespace eng
