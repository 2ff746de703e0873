#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

class Canvas;

// Where a UI element sits inside its parent's rectangle, in canvas units with
// y up: anchors are fractions of the parent's rectangle ((0,0) bottom left,
// (1,1) top right), the pivot a fraction of the element's own rectangle.
//   anchor box  = parent.min + anchorMin/anchorMax * parent.size
//   size        = anchor box size + sizeDelta
//   pivot point = anchor box min + anchor box size * pivot + anchoredPosition
// The Transform's local scale (x, y) scales the element and its children about
// the pivot (scale pops); local position is not used for UI placement. Child
// order is drawing and input order: later children are drawn over earlier ones.
// An object under a canvas without a RectTransform fills its parent.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f};

    // Fluent set-up for layout code.
    RectTransform& SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin = min; anchorMax = max; return *this; }
    // Anchors and pivot at one point of the parent ((0,1) top left, (0.5,0.5) centre).
    RectTransform& Anchor(glm::vec2 point) { anchorMin = anchorMax = pivot = point; return *this; }
    RectTransform& SetPivot(glm::vec2 p) { pivot = p; return *this; }
    RectTransform& SetSize(glm::vec2 s) { sizeDelta = s; return *this; }
    RectTransform& SetPosition(glm::vec2 p) { anchoredPosition = p; return *this; }
    // Fills the parent, inset by the given margins (canvas units).
    RectTransform& Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Offsets of the lower-left and upper-right corners from their anchors.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsets(glm::vec2 min, glm::vec2 max);

    // Computed from the hierarchy now (valid at any time):
    // the element's rectangle relative to its pivot, unscaled, like `rect` in
    // other engines;
    UiRect rect() const;
    // its rectangle in canvas units, y up, scales of it and its parents applied;
    UiRect CanvasRect() const;
    // and in window pixels, y down.
    UiRect ScreenRect() const;
    // The canvas it is drawn on (the outermost one above it), or null.
    Canvas* canvas() const;
};

// The placement of one object under a canvas: its rectangle in its parent's
// (unscaled) layout space and the map from that space to canvas units.
struct UiPlacement {
    UiRect local;      // the rectangle children are laid out in
    UiAffine toCanvas; // local -> canvas units
    UiRect canvasRect() const { return toCanvas.Apply(local); }
};

// Placement of `go` given its parent's placement (the parent's `local` rect is
// the layout box).
UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& go);
// Placement of any object by walking up to its canvas; a root canvas fills
// the screen. Objects under no canvas are placed in a screen-sized box.
UiPlacement PlaceObject(const GameObject& go);

}  // namespace eng
