#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiGraphic.h"

namespace eng {

// What the UI system tells a widget about the pointer.
struct UiPointerEvent {
    glm::vec2 position{0.0f};     // window pixels
    glm::vec2 delta{0.0f};        // since the last event, window pixels
    glm::vec2 canvasDelta{0.0f};  // the same in canvas units (y up)
};

// Base of the widgets that react to the pointer (buttons, input fields,
// scroll views). A press goes to the nearest selectable at or above the
// topmost raycast target under the pointer. A widget that is not interactable
// (its flag, a CanvasGroup above, or disabled) reacts to nothing but still
// blocks what lies under it.
class UiSelectable : public Component {
public:
    bool interactable = true;
    Ref<UiGraphic> targetGraphic;  // shows the state looks; none: a graphic on this object
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Keys and gamepad: the control the focus goes to first when a screen opens.
    bool navigationDefault = false;

    bool IsInteractable() const;
    bool pressed() const { return pressed_; }
    UiGraphic* graphic() const;
    // Puts the current state's look on the target graphic (the UI system does
    // this every frame before drawing).
    void ApplyTint();

    // Pointer events from the UI system.
    virtual bool HandlesClicks() const { return true; }
    virtual bool HandlesDrag() const { return false; }
    virtual void OnPointerDown(const UiPointerEvent&) {}
    virtual void OnPointerUp(const UiPointerEvent&) {}
    virtual void OnPointerClick(const UiPointerEvent&) {}
    virtual void OnBeginDrag(const UiPointerEvent&) {}
    virtual void OnDrag(const UiPointerEvent&) {}
    virtual void OnEndDrag(const UiPointerEvent&) {}
    virtual void OnScroll(float /*wheel*/) {}
    virtual void OnDeselect() {}  // the pointer went down somewhere else

    // Keys and gamepad (UiNavigator). Navigable controls can take the focus;
    // OnSubmit is Enter / Space / gamepad A on the focused one; OnNavigate
    // gets a direction first ((±1, 0) or (0, ±1), y up) and returns true when
    // it used it itself (a slider's left and right), so the focus stays.
    virtual bool Navigable() const { return HandlesClicks(); }
    virtual void OnSubmit() {}
    virtual bool OnNavigate(glm::ivec2 /*direction*/) { return false; }

    void OnDisable() override;

private:
    friend class UiSystem;
    bool pressed_ = false;
};

}  // namespace eng
