#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Image.h"

namespace eng {

// Text standing in the world (name labels over objects). The text lies in the
// object's local XY plane, reading along +X with +Y up, centred on the object
// (see `pivot`), and is visible from both sides; give the object the
// camera's rotation to have it face the camera squarely.
class WorldLabel : public Component {
public:
    WorldLabel();
    ~WorldLabel() override;

    std::string text;              // UTF-8; "\n" breaks lines
    glm::vec4 color{1.0f};
    float size = 0.5f;             // height of one line, world units (times the object's scale)
    glm::vec2 pivot{0.5f, 0.5f};   // which point of the text sits on the object: (0,0) top left
    bool outline = true;           // a dark rim that keeps the text readable on any ground
    bool depthTest = true;         // false: drawn over everything in the scene
    int pixelHeight = 48;          // rasterizing resolution of one line

    // The rasterized text (white, tinted by `color` when drawn); rebuilt when
    // the text, resolution or outline change. Null for empty text or when no
    // font could be loaded. Used by the renderer.
    const ImagePtr& Raster();
    // Lines in the current raster (for its aspect), at least 1.
    int rasterLines() const { return rasterLines_; }

private:
    ImagePtr raster_;
    std::string rasterText_;
    int rasterPixels_ = 0;
    bool rasterOutline_ = false;
    int rasterLines_ = 1;
};

}  // namespace eng
