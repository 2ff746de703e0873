#pragma once
#include <string>

#include "engine/render/Image.h"
#include "engine/ui/UiGraphic.h"

namespace eng {

// The on-screen joystick: a press anywhere in its rectangle that is not on a
// UI widget puts the base under the finger; dragging moves the knob and sets
// the axes (source "joystick") to the offset over `radius`, clamped to the
// unit circle, with a dead zone rescaled away (so small moves start from 0).
// Up is positive Vertical. Releasing (or hiding the joystick) sets both to 0.
// Drawn only while held. Not a raycast target: it never blocks other UI.
class UiJoystick : public UiGraphic {
public:
    UiJoystick() { raycastTarget = false; }

    float radius = 130.0f;  // canvas units of knob travel for a full deflection
    float deadZone = 0.1f;  // fraction of the radius
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string source = "joystick";
    SpritePtr baseSprite, knobSprite;  // none: a thick ring and a rimmed disc
    glm::vec4 baseColor{1.0f, 1.0f, 1.0f, 0.9f};
    glm::vec4 knobColor{1.0f, 1.0f, 1.0f, 0.95f};
    // Under the ring and the knob, so that both read on a bright floor as on a dark one.
    glm::vec4 backdropColor{0.0f, 0.0f, 0.0f, 0.3f};
    float baseSize = 300.0f;  // canvas units
    float knobSize = 130.0f;

    bool held() const { return held_; }
    glm::vec2 value() const { return value_; }  // x right, y up, in the unit circle

    // Pointer events (window pixels), from the UI system.
    void Begin(glm::vec2 screenPos);
    void Move(glm::vec2 screenPos);
    void End();

    void Draw(const UiDrawContext& ctx) override;
    void OnDisable() override { End(); }

private:
    float PixelsPerUnit() const;
    void Publish();

    bool held_ = false;
    glm::vec2 origin_{0.0f}, current_{0.0f};
    glm::vec2 value_{0.0f};
};

}  // namespace eng
