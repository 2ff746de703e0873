/*
 * Computes UI rectangles on demand from anchors, offsets and the object hierarchy. PlaceObject
 * climbs to the root canvas or topmost object, and PlaceChild applies each level on the way back
 * down. The rectangle queries build on that result, and nothing is cached, so each call walks the
 * ancestors again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

RectTransform& RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    // Right and top are negated because a positive margin moves those edges inwards, towards
    // negative offsets.
    SetOffsets({left, bottom}, {-right, -top});
    return *this;
}

void RectTransform::SetOffsets(glm::vec2 min, glm::vec2 max) {
    sizeDelta = max - min;
    // Depends on the current pivot, so set the pivot first; changing it afterwards shifts the
    // element.
    anchoredPosition = min + sizeDelta * pivot;
}

UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& go) {
    const auto* rt = go.GetComponent<RectTransform>();
    if (!rt) return parent;
    const UiRect& p = parent.local;
    const glm::vec2 aMin = p.min + rt->anchorMin * p.size();
    const glm::vec2 aMax = p.min + rt->anchorMax * p.size();
    const glm::vec2 size = (aMax - aMin) + rt->sizeDelta;
    // With default values in a 1080 x 1920 parent the pivot point is (540, 960), and the 100 x 100
    // box starts at (490, 910).
    const glm::vec2 pivotPoint = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
    UiPlacement out;
    out.local.min = pivotPoint - size * rt->pivot;
    out.local.max = out.local.min + size;
    const glm::vec3 s = go.transform().localScale();
    out.toCanvas = parent.toCanvas;
    // Scale goes into the map and leaves the local rectangle alone, so children are laid out at
    // unscaled size and inherit the scale through toCanvas.
    if (s.x != 1.0f || s.y != 1.0f) out.toCanvas = parent.toCanvas * UiAffine::ScaleAbout(pivotPoint, {s.x, s.y});
    return out;
}

UiPlacement PlaceObject(const GameObject& go) {
    // Ends the climb; a RectTransform on the root canvas itself has no effect on its placement.
    if (const auto* c = go.GetComponent<Canvas>(); c && c->IsRootCanvas()) return {{{0, 0}, c->size()}, {}};
    Transform* parent = go.transform().parent();
    if (!parent) {
        // Not under a canvas: a screen-sized box at the default scale.
        return PlaceChild({{{0, 0}, Canvas::DefaultSize()}, {}}, go);
    }
    return PlaceChild(PlaceObject(*parent->gameObject()), go);
}

UiRect RectTransform::rect() const {
    UiPlacement p = PlaceObject(*gameObject());
    glm::vec2 size = p.local.size();
    return {-size * pivot, size * (glm::vec2(1.0f) - pivot)};
}

UiRect RectTransform::CanvasRect() const { return PlaceObject(*gameObject()).canvasRect(); }

UiRect RectTransform::ScreenRect() const {
    UiRect r = CanvasRect();
    const Canvas* c = canvas();
    const float f = c ? c->scaleFactor() : Canvas::DefaultScaleFactor();
    const float h = static_cast<float>(c ? c->screenSize().y : Canvas::DefaultScreenSize().y);
    glm::vec2 a{r.min.x * f, h - r.min.y * f}, b{r.max.x * f, h - r.max.y * f};
    // Flipping y swaps the lower and upper edges, so the corners are sorted again to keep min
    // below max.
    return {glm::min(a, b), glm::max(a, b)};
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace eng
