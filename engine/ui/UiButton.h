#pragma once
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiSelectable.h"

namespace eng {

// A button: a press and a release on it is a click, which runs the onClick
// listeners (in the order they were added). Looks pressed while held and
// dimmed while not interactable.
class UiButton : public UiSelectable {
public:
    UiEvent<> onClick;

    // Clicks it as the pointer would (tests, keyboard shortcuts); nothing when
    // it is not interactable.
    void Click();

    void OnPointerClick(const UiPointerEvent&) override { Click(); }
    void OnSubmit() override { Click(); }
};

}  // namespace eng
