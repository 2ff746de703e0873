#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSelectable.h"

namespace eng {

// A horizontal slider over its own rectangle, value 0 to 1: a press puts the
// value under the pointer and dragging follows it; with the focus, left and
// right step it. `fill` gets the value as its fill amount and `handle` sits
// at the value along the width. onValueChanged runs for every change,
// onValueCommitted when a press or drag ends and after each key step.
class UiSlider : public UiSelectable {
public:
    Ref<UiImage> fill;
    Ref<RectTransform> handle;
    float step = 0.1f;
    UiEvent<float> onValueChanged;
    UiEvent<float> onValueCommitted;

    float value() const { return value_; }
    // Clamped to [0, 1]; `notify` false: sets it without onValueChanged (showing a stored value).
    void SetValue(float value, bool notify = true);

    bool HandlesClicks() const override { return true; }
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const UiPointerEvent& e) override { SetFromPointer(e.position); }
    void OnDrag(const UiPointerEvent& e) override { SetFromPointer(e.position); }
    void OnPointerUp(const UiPointerEvent&) override { onValueCommitted.Invoke(value_); }
    void OnEndDrag(const UiPointerEvent&) override { onValueCommitted.Invoke(value_); }
    bool OnNavigate(glm::ivec2 direction) override;

private:
    void SetFromPointer(glm::vec2 screenPos);
    void Show();

    float value_ = 1.0f;
};

}  // namespace eng
