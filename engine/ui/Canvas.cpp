/*
 * Relates window pixels to canvas units through one scale factor, recomputed from the current
 * screen size on each call, and keeps a list of live canvases that constructors and destructors
 * maintain.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {
// A function-local static exists before the first canvas registers, whatever the order of static
// initialisation.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }
Canvas::~Canvas() { std::erase(Registry(), this); }
const std::vector<Canvas*>& Canvas::All() { return Registry(); }

float Canvas::ScaleFactorFor(glm::ivec2 screen, glm::vec2 ref, CanvasScaleMode mode, float match) {
    // An empty window or reference would lead to a zero factor or a division by zero, so it falls
    // back to 1.
    if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1.0f;
    const float fw = screen.x / ref.x, fh = screen.y / ref.y;
    if (mode == CanvasScaleMode::Expand) return std::min(fw, fh);
    const float m = std::clamp(match, 0.0f, 1.0f);
    // Blending logarithms makes opposite factors cancel: 2 and 0.5 at match 0.5 give 1, where a
    // plain average would give 1.25.
    return std::exp2(std::log2(fw) * (1.0f - m) + std::log2(fh) * m);
}

glm::ivec2 Canvas::DefaultScreenSize() { return UiSystem::ScreenSize(); }
float Canvas::DefaultScaleFactor() {
    return ScaleFactorFor(DefaultScreenSize(), {1080.0f, 1920.0f}, CanvasScaleMode::Expand, 0.5f);
}
glm::vec2 Canvas::DefaultSize() { return glm::vec2(DefaultScreenSize()) / DefaultScaleFactor(); }

glm::ivec2 Canvas::screenSize() const { return UiSystem::ScreenSize(); }
float Canvas::scaleFactor() const {
    return ScaleFactorFor(screenSize(), referenceResolution, scaleMode, matchWidthOrHeight);
}
glm::vec2 Canvas::size() const { return glm::vec2(screenSize()) / scaleFactor(); }

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 px) const {
    const float f = scaleFactor();
    // Flips y about the screen height: on a 540 x 960 window at factor 0.5, pixel (270, 0) maps to
    // (540, 1920), the top edge.
    return {px.x / f, (static_cast<float>(screenSize().y) - px.y) / f};
}
glm::vec2 Canvas::CanvasToScreen(glm::vec2 u) const {
    const float f = scaleFactor();
    return {u.x * f, static_cast<float>(screenSize().y) - u.y * f};
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace eng
