#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace eng {

// How a surface looks: lit by the scene's directional light and ambient
// colour, then fogged. Shared between renderers; change fields freely.
struct Material {
    std::string name;
    glm::vec4 color{1.0f};              // base colour; alpha is used when `transparent`
    glm::vec3 emissive{0.0f};           // added after lighting (glows, lit markings)
    ImagePtr texture;                   // optional, multiplies the colour
    glm::vec2 uvScale{1.0f};            // texture tiling
    glm::vec2 uvScrollSpeed{0.0f};      // texture offset per second of game time (water)
    // A second sample of the same texture, tiled and scrolled on its own and
    // merged by its highlights: moving caustics on water. 0 = off.
    float detailStrength = 0.0f;
    glm::vec2 detailScale{1.37f};
    glm::vec2 detailScrollSpeed{0.0f};
    float specular = 0.25f;             // strength of the light's highlight
    float shininess = 32.0f;            // highlight tightness
    float rimLight = 0.0f;              // extra light at grazing angles: rounder-looking silhouettes
    bool transparent = false;           // blended, drawn after opaque surfaces, no depth write
    bool additive = false;              // transparent surfaces: add instead of blend
    bool unlit = false;                 // colour and texture only (plus fog)
    bool doubleSided = false;
    bool fog = true;                    // affected by distance fog

    static std::shared_ptr<Material> Make(const glm::vec4& color, const std::string& name = "") {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->name = name;
        return m;
    }
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace eng
