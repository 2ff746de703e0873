#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

class Input;
class UiScrollView;
class UiSelectable;
class UiSystem;

// Menus by keyboard and gamepad. One navigable control holds the focus and
// shows a glowing ring. Arrows, the d-pad and the left stick move it to the
// nearest control in that direction (held: repeating); Enter, Space and
// gamepad A press it. The controls it chooses from are the ones on the
// topmost layer: after the last full-screen raycast target (a dialog's
// backdrop) in drawing order, and not covered by something else. A scroll
// list scrolls so that the focused row shows.
//
// The ring hides while the pointer is used and comes back, on the control
// that had it, with the next key or button: that press only shows it. While
// the keys are in use it follows the screens: when a dialog opens (or
// closes) the focus goes to its first control (or back to the control that
// had it before). While a text field is being typed in, or while `enabled`
// is false (the game turns it off where the keys steer), it moves nothing
// and no ring shows.
class UiNavigator {
public:
    bool enabled = true;
    glm::vec4 ringColor{1.0f, 0.84f, 0.25f, 1.0f};
    float ringThickness = 4.0f;      // window pixels, also the glow's width outside it
    float repeatDelay = 0.4f;        // seconds a direction is held before it repeats
    float repeatInterval = 0.14f;
    float stickThreshold = 0.5f;     // stick deflection that counts as a direction

    UiSelectable* focus() const { return focus_.Get(); }
    bool focusVisible() const { return enabled && keys_ && focus_.Get(); }
    // Puts the focus on a control (shown at once); null clears it.
    void SetFocus(UiSelectable* control);
    // Shows the focus as a key would: where it was, else the screen's first control.
    void ShowFocus(UiSystem& ui);
    // The controls the focus can go to now, in drawing order.
    std::vector<UiSelectable*> Candidates(UiSystem& ui) const;

    // Once per frame, after the pointer: `typing` is a text field taking keys this frame.
    void Update(UiSystem& ui, const Input& input, double unscaledTime, bool typing);
    // The ring over the focused control.
    void Draw(UiSystem& ui, DrawList2D& list, double unscaledTime) const;

private:
    glm::ivec2 HeldDirection(const Input& input) const;
    static glm::ivec2 PressedDirection(const Input& input);
    UiSelectable* DefaultFocus(const std::vector<UiSelectable*>& candidates);
    UiSelectable* Nearest(UiSystem& ui, const std::vector<UiSelectable*>& candidates, glm::ivec2 dir) const;
    void Move(UiSystem& ui, glm::ivec2 dir);
    static void ScrollIntoView(UiSystem& ui, UiSelectable& control);
    void Remember(UiSelectable* control);

    Ref<UiSelectable> focus_;
    std::vector<Ref<UiSelectable>> history_;  // recent focus, newest last
    bool keys_ = false;
    bool provisional_ = false;  // the focus went to a screen's first control for want of a better one  // the last input was a key, button or stick, not the pointer
    glm::ivec2 heldDir_{0};
    double nextRepeat_ = 0.0;
};

}  // namespace eng
