#include "game/battle/GyroCanvas.h"

#include "engine/core/Transform.h"
#include "engine/render/WorldLabel.h"

void GyroCanvas::Awake() {
    if (!labelPlayerName) labelPlayerName = gameObject()->GetComponentInChildren<eng::WorldLabel>(true);
}

void GyroCanvas::SetData(const std::string& participantName, glm::u8vec4 c) {
    if (!labelPlayerName) return;
    labelPlayerName->text = participantName;
    labelPlayerName->color = glm::vec4(c) / 255.0f;
}

void GyroCanvas::Update() {
    transform().SetRotation(eng::EulerDegrees({-45.0f, 0.0f, 0.0f}));
    transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
}
