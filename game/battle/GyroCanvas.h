#pragma once
// The floating name label above a gyro (template "Prefabs/Gameplay/GyroCanvas").
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"

namespace eng {
class WorldLabel;
}

class GyroCanvas : public eng::Component {
public:
    eng::WorldLabel* labelPlayerName = nullptr;  // setting; found on the object or below it when unset

    void Awake() override;
    // Label text and colour (8-bit channels, as the label's colour is held).
    void SetData(const std::string& participantName, glm::u8vec4 c);
    // Keeps the label tilted toward the match camera and mirrored for its back view.
    void Update() override;

    // The name as SetData gave it (the label may show it shortened).
    const std::string& fullName() const { return fullName_; }
    // Where the label sits before any stacking (world).
    glm::vec3 LabelAnchor() const;
    // GyroLabels' arrangement: the text to show, how far to lift the label along its own up
    // axis (world units), and whether it shows; its opacity moves by at most `fadeStep` a call.
    void ApplyLayout(const std::string& text, float rise, bool visible, float fadeStep);

private:
    std::string fullName_;
    float baseY_ = 0.0f;
    float alpha_ = 1.0f;
    bool baseTaken_ = false;
};
