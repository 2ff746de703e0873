/*
 * Works out whether a widget may react, from its own state and the CanvasGroups on it and above
 * it, and tints its graphic to match.
 */
#include "engine/ui/UiSelectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

bool UiSelectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

UiGraphic* UiSelectable::graphic() const {
    if (UiGraphic* g = targetGraphic.Get()) return g;
    return GetComponent<UiGraphic>();
}

void UiSelectable::ApplyTint() {
    if (UiGraphic* g = graphic())
        g->stateTint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void UiSelectable::OnDisable() {
    pressed_ = false;
    // UiSystem::Draw tints enabled selectables only, so a pressed look would stay on the graphic
    // if it were not cleared here.
    if (UiGraphic* g = graphic()) g->stateTint = normalColor;
}

}  // namespace eng
