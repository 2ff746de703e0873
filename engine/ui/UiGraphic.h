#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

class Canvas;

// What a graphic needs to draw itself this frame.
struct UiDrawContext {
    DrawList2D* list = nullptr;
    const Canvas* canvas = nullptr;
    float scaleFactor = 1.0f;   // window pixels per canvas unit
    UiRect screenRect;          // the element, window pixels, y down, scales applied
    glm::vec2 localSize{0.0f};  // the element unscaled, canvas units
    glm::vec2 scale{1.0f};      // scale of the element from its and its parents' local scales
    float alpha = 1.0f;         // product of the canvas groups above
    glm::vec4 clip{0.0f};       // scissor in pixels (min x, min y, max x, max y); zero: none
    float rotationDegrees = 0.0f;

    // A quad over `r` (pixels) with this context's clip and rotation.
    DrawQuad2D Quad(const UiRect& r, const glm::vec4& color) const {
        DrawQuad2D q;
        q.min = r.min;
        q.max = r.max;
        q.color = color;
        q.clip = clip;
        q.rotationDegrees = rotationDegrees;
        return q;
    }
};

// Base of everything the UI draws: a colour, and whether the pointer stops at
// it (raycastTarget). A raycast target blocks whatever lies under it; the
// pointer event goes to the nearest button or field at or above it.
class UiGraphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    virtual void Draw(const UiDrawContext& ctx) = 0;
    // Screen point inside the graphic (its rectangle by default).
    virtual bool HitTest(glm::vec2 screenPoint, const UiRect& screenRect) const {
        return screenRect.Contains(screenPoint);
    }
    // The colour drawn: colour x state tint, alpha x the canvas groups' alpha.
    glm::vec4 DrawColor(const UiDrawContext& ctx) const {
        glm::vec4 c = color * stateTint;
        c.a *= ctx.alpha;
        return c;
    }
    // Multiplies the colour when drawn; a button sets it on its target graphic
    // to show its pressed and disabled looks.
    glm::vec4 stateTint{1.0f};
};

}  // namespace eng
