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
};
