/*
 * Places child rectangles by writing their anchors, pivots and positions. The vertical stack runs
 * a cursor down the children, while the icon row measures its label and then sets both parts from
 * the row's centre. Each Apply works from current values, so it can be repeated every frame.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

#include <algorithm>

namespace eng {

void UiVerticalLayout::Apply() {
    float y = paddingTop;
    int placed = 0;
    for (Transform* child : transform().children()) {
        GameObject* go = child->gameObject();
        auto* rt = go->GetComponent<RectTransform>();
        if (!go->activeSelf() || go->IsDestroyScheduled() || !rt) continue;
        // No spacing goes before the first child; skipped children leave no gap.
        if (placed++) y += spacing;
        rt->anchorMin.y = rt->anchorMax.y = 1.0f;
        rt->pivot.y = 1.0f;
        // With top padding 10, spacing 5 and two children 40 high, the positions are -10 and -55.
        rt->anchoredPosition.y = -y;
        if (controlChildWidth) {
            rt->anchorMin.x = 0.0f;
            rt->anchorMax.x = 1.0f;
            rt->sizeDelta.x = -(paddingLeft + paddingRight);
            // Corrects for the pivot so the left edge lands on paddingLeft: paddings 20 and 10
            // with pivot 0.5 give 5.
            rt->anchoredPosition.x = paddingLeft - (paddingLeft + paddingRight) * rt->pivot.x;
        }
        y += rt->sizeDelta.y;
    }
    contentHeight_ = y + paddingBottom;
    if (auto* own = GetComponent<RectTransform>(); own && fitHeight && own->anchorMin.y == own->anchorMax.y)
        own->sizeDelta.y = contentHeight_;
}

void UiIconLabelRow::Apply() {
    auto* own = GetComponent<RectTransform>();
    auto* iconRect = icon ? icon->GetComponent<RectTransform>() : nullptr;
    auto* labelRect = label ? label->GetComponent<RectTransform>() : nullptr;
    if (!own || !labelRect) return;
    // Measures again only when the text or font size differs from the last measurement.
    if (label->text != measuredText_ || label->fontSize != measuredSize_) {
        measuredText_ = label->text;
        measuredSize_ = label->fontSize;
        measuredWidth_ = label->PreferredSize().x;
    }
    const UiRect r = own->rect();
    const bool withIcon = iconRect && icon->activeSelf();
    const float iconW = withIcon ? iconRect->sizeDelta.x : 0.0f;
    const float gapW = withIcon ? gap : 0.0f;
    const float room = std::max(1.0f, r.width() - paddingLeft - paddingRight - iconW - gapW);
    const float textW = std::min(room, measuredWidth_ + 2.0f);
    const float total = iconW + gapW + textW;
    // An icon of 40, a gap of 18 and a text width of 102 total 160: the icon starts at -80 and the
    // label at -22.
    const float start = centred ? -total * 0.5f : -r.width() * 0.5f + paddingLeft;  // from the centre
    if (withIcon) {
        iconRect->anchorMin.x = iconRect->anchorMax.x = 0.5f;
        iconRect->pivot.x = 0.0f;
        iconRect->anchoredPosition.x = start;
    }
    labelRect->anchorMin.x = labelRect->anchorMax.x = 0.5f;
    labelRect->pivot.x = 0.0f;
    labelRect->anchoredPosition.x = start + iconW + gapW;
    labelRect->sizeDelta.x = textW;
}

}  // namespace eng
