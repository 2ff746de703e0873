/*
 * Keeps a vertical list's offset between 0 and the hidden part of its content, and moves the
 * content by it. Dragging, the wheel, inertia and each layout pass go through SetScrollOffset,
 * which clamps and writes the content's position. A drag also measures a velocity, which Update
 * spends after the release until it fades or an end stops it.
 */
#include "engine/ui/UiScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UiLayout.h"

namespace eng {

float UiScrollView::ViewportHeight() const { return PlaceObject(*gameObject()).local.height(); }

float UiScrollView::ContentHeight() const {
    RectTransform* c = content.Get();
    if (!c) return 0.0f;
    // Content is pinned to the top, so its height is the vertical size plus
    // the stretch of its anchors over the viewport.
    return c->sizeDelta.y + (c->anchorMax.y - c->anchorMin.y) * ViewportHeight();
}

// Content 1500 high in a viewport of 600 can scroll 900; content that fits gives 0.
float UiScrollView::maxScrollOffset() const { return std::max(0.0f, ContentHeight() - ViewportHeight()); }

void UiScrollView::SetScrollOffset(float offset) {
    // std::clamp would let a NaN through, so a value that is not finite becomes 0, the top.
    offset_ = std::clamp(std::isfinite(offset) ? offset : 0.0f, 0.0f, maxScrollOffset());
    if (RectTransform* c = content.Get()) c->anchoredPosition.y = offset_;
}

float UiScrollView::verticalNormalizedPosition() const {
    float m = maxScrollOffset();
    return m <= 0.0f ? 1.0f : 1.0f - offset_ / m;
}

void UiScrollView::SetVerticalNormalizedPosition(float v) {
    SetScrollOffset((1.0f - std::clamp(v, 0.0f, 1.0f)) * maxScrollOffset());
    velocity_ = 0.0f;
}

void UiScrollView::PreLayout() {
    RectTransform* c = content.Get();
    if (!c) return;
    c->anchorMin = {0.0f, 1.0f};
    c->anchorMax = {1.0f, 1.0f};
    c->pivot = {0.5f, 1.0f};
    c->anchoredPosition.x = 0.0f;
    c->sizeDelta.x = 0.0f;
    if (auto* layout = c->GetComponent<UiVerticalLayout>(); layout && layout->isActiveAndEnabled()) layout->Apply();
    // Clamped last, against the height the layout has just left: a list that lost rows is pulled
    // back to its new end.
    SetScrollOffset(offset_);
}

void UiScrollView::OnBeginDrag(const UiPointerEvent&) {
    dragging_ = true;
    velocity_ = 0.0f;
    dragAccum_ = 0.0f;
    lastDragTime_ = Engine::Current() ? Engine::Current()->time().unscaledTime : 0.0;
}

void UiScrollView::OnDrag(const UiPointerEvent& e) {
    if (!IsInteractable()) return;
    // Dragging up (canvas y grows) moves the list up: the offset grows.
    const float before = offset_;
    SetScrollOffset(offset_ + e.canvasDelta.y);
    const double now = Engine::Current() ? Engine::Current()->time().unscaledTime : lastDragTime_;
    const double dt = now - lastDragTime_;
    if (dt > 1e-4) {
        // Measured from the clamped offset, so pulling past an end adds no speed. The halving
        // smooths it: a steady 800 from rest reads 400, 600, 700.
        const float v = static_cast<float>((offset_ - before) / dt);
        velocity_ = velocity_ * 0.5f + v * 0.5f;
        lastDragTime_ = now;
    }
}

void UiScrollView::OnEndDrag(const UiPointerEvent&) {
    dragging_ = false;
    if (!inertia) velocity_ = 0.0f;
}

void UiScrollView::OnScroll(float wheel) {
    if (!IsInteractable()) return;
    // A wheel turned away from the user (positive) shows what is above.
    SetScrollOffset(offset_ - wheel * scrollSensitivity);
    velocity_ = 0.0f;
}

void UiScrollView::Update() {
    if (dragging_ || velocity_ == 0.0f) return;
    const float dt = Engine::Current() ? Engine::Current()->time().unscaledDeltaTime : 0.0f;
    const float before = offset_;
    SetScrollOffset(offset_ + velocity_ * dt);
    // The power makes the fade independent of the frame rate: two steps of 0.5 s keep 0.135 in
    // all, as one of 1 s does.
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_) < 1.0f || offset_ == before) velocity_ = 0.0f;
}

}  // namespace eng
