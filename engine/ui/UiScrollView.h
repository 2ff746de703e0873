#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSelectable.h"

namespace eng {

// A vertical scrolling list. Its own rectangle is the viewport: whatever is
// below it is clipped to it. `content` (a child) is pinned to the viewport's
// top and spans its width; give it a UiVerticalLayout to stack rows. Scrolls
// by dragging (also when the drag starts on a button in the list, which then
// does not click), by the mouse wheel, with a little inertia; never past the
// ends. Put a raycast-target image on the viewport (alpha 0 is fine) so that
// gaps between rows can be dragged too.
class UiScrollView : public UiSelectable {
public:
    Ref<RectTransform> content;
    float scrollSensitivity = 80.0f;  // canvas units per wheel step
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second

    // 0 at the top; grows as the list moves up.
    float scrollOffset() const { return offset_; }
    void SetScrollOffset(float offset);
    float maxScrollOffset() const;
    // 1 at the top, 0 at the bottom (1 when everything fits).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float velocity() const { return velocity_; }
    void StopMovement() { velocity_ = 0.0f; }

    // Lays out the content and clamps the offset (the UI system calls it
    // before placing the list each frame).
    void PreLayout();

    bool HandlesClicks() const override { return false; }
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const UiPointerEvent&) override;
    void OnDrag(const UiPointerEvent& e) override;
    void OnEndDrag(const UiPointerEvent&) override;
    void OnScroll(float wheel) override;
    void Update() override;

private:
    float ViewportHeight() const;
    float ContentHeight() const;

    float offset_ = 0.0f;
    float velocity_ = 0.0f;  // canvas units per second
    bool dragging_ = false;
    float dragAccum_ = 0.0f;
    double lastDragTime_ = 0.0;
};

}  // namespace eng
