/*
 * Keeps a value from 0 to 1, set from the pointer's position or by key steps. Both go through
 * SetValue, which clamps it, updates the fill and handle, and only then notifies.
 */
#include "engine/ui/UiSlider.h"

#include <algorithm>
#include <cmath>

namespace eng {

void UiSlider::SetValue(float v, bool notify) {
    v = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    const bool changed = v != value_;
    value_ = v;
    Show();
    if (changed && notify) onValueChanged.Invoke(value_);
}

bool UiSlider::OnNavigate(glm::ivec2 d) {
    if (d.x == 0) return false;
    // Steps land on whole multiples, so ten presses from anywhere reach an end.
    const float steps = std::round(value_ / step) + static_cast<float>(d.x);
    // With step 0.1, right from 0.37 rounds 3.7 to 4 and lands on 0.5. A press beyond an end
    // changes nothing but still commits.
    SetValue(steps * step);
    onValueCommitted.Invoke(value_);
    return true;
}

void UiSlider::SetFromPointer(glm::vec2 p) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const UiRect r = rt->ScreenRect();
    if (r.width() <= 0.0f) return;
    SetValue((p.x - r.min.x) / r.width());
}

void UiSlider::Show() {
    if (UiImage* f = fill.Get()) f->fillAmount = value_;
    if (RectTransform* h = handle.Get()) {
        h->anchorMin = h->anchorMax = {value_, 0.5f};
        h->anchoredPosition = {0.0f, 0.0f};
    }
}

}  // namespace eng
