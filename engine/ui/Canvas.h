#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

enum class CanvasScaleMode {
    Expand,              // the smaller of the width and height factors: the whole reference area stays on screen
    MatchWidthOrHeight,  // blend of the two factors in log space by matchWidthOrHeight (0 width, 1 height)
};

// A screen-space canvas: the root of a UI tree. Its rectangle is the whole
// screen, measured in canvas units so that layouts written for the reference
// resolution (portrait 1080 x 1920) scale to any window. With the default
// Expand mode a 540 x 960 window shows the reference area at a factor of 0.5;
// a taller phone gains height, a wider window gains width.
class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;  // canvases with a higher order are drawn later (on top) and take input first

    glm::ivec2 screenSize() const;  // window pixels
    float scaleFactor() const;      // window pixels per canvas unit
    glm::vec2 size() const;         // the screen in canvas units
    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const;  // y down -> y up
    glm::vec2 CanvasToScreen(glm::vec2 units) const;
    // A canvas with no canvas above it; nested canvases are plain elements.
    bool IsRootCanvas() const;

    static const std::vector<Canvas*>& All();  // every live canvas

    static float ScaleFactorFor(glm::ivec2 screen, glm::vec2 reference, CanvasScaleMode mode, float match);
    // The screen size (the UI system's, the renderer's, else 540 x 960) and a
    // default canvas's factor and size on it.
    static glm::ivec2 DefaultScreenSize();
    static float DefaultScaleFactor();
    static glm::vec2 DefaultSize();
};

}  // namespace eng
