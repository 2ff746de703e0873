#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

// How an image's fill amount cuts it (UI progress bars, radial timers).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// One quad of the 2D overlay, in window pixels (origin top left, y down).
// The UI toolkit produces these in drawing order each frame; the renderer
// draws them over the 3D scene. Text arrives already rasterized as an image.
struct DrawQuad2D {
    glm::vec2 min{0.0f};          // top-left corner, pixels
    glm::vec2 max{0.0f};          // bottom-right corner, pixels
    glm::vec4 color{1.0f};        // multiplies the texture; alpha included
    ImagePtr image;               // none: a solid colour
    glm::vec2 uvMin{0.0f};        // image region, 0..1, v down
    glm::vec2 uvMax{1.0f};
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;      // 0..1
    int fillOrigin = 0;           // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 top
    bool fillClockwise = true;
    float rotationDegrees = 0.0f; // about the quad's centre
    glm::vec4 clip{0, 0, 0, 0};   // scissor rectangle (min x, min y, max x, max y); all zero: none
};

// The overlay of one frame.
struct DrawList2D {
    std::vector<DrawQuad2D> quads;
    void Clear() { quads.clear(); }
};

}  // namespace eng
