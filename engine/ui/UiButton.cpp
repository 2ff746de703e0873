/*
 * Runs the click listeners, provided the button is interactable at that moment.
 */
#include "engine/ui/UiButton.h"

namespace eng {

void UiButton::Click() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace eng
