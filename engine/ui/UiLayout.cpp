#include "engine/ui/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void UiVerticalLayout::Apply() {
    float y = paddingTop;
    int placed = 0;
    for (Transform* child : transform().children()) {
        GameObject* go = child->gameObject();
        auto* rt = go->GetComponent<RectTransform>();
        if (!go->activeSelf() || go->IsDestroyScheduled() || !rt) continue;
        if (placed++) y += spacing;
        rt->anchorMin.y = rt->anchorMax.y = 1.0f;
        rt->pivot.y = 1.0f;
        rt->anchoredPosition.y = -y;
        if (controlChildWidth) {
            rt->anchorMin.x = 0.0f;
            rt->anchorMax.x = 1.0f;
            rt->sizeDelta.x = -(paddingLeft + paddingRight);
            rt->anchoredPosition.x = paddingLeft - (paddingLeft + paddingRight) * rt->pivot.x;
        }
        y += rt->sizeDelta.y;
    }
    contentHeight_ = y + paddingBottom;
    if (auto* own = GetComponent<RectTransform>(); own && fitHeight && own->anchorMin.y == own->anchorMax.y)
        own->sizeDelta.y = contentHeight_;
}

}  // namespace eng
