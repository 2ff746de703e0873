#include "game/battle/GyroCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/WorldLabel.h"

void GyroCanvas::Awake() {
    if (!labelPlayerName) labelPlayerName = gameObject()->GetComponentInChildren<eng::WorldLabel>(true);
}

void GyroCanvas::SetData(const std::string& participantName, glm::u8vec4 c) {
    if (!labelPlayerName) return;
    labelPlayerName->text = participantName;
    labelPlayerName->color = glm::vec4(c) / 255.0f;
    labelPlayerName->color.a *= alpha_;
    fullName_ = participantName;
}

glm::vec3 GyroCanvas::LabelAnchor() const {
    if (!labelPlayerName) return transform().position();
    const eng::Transform& t = labelPlayerName->transform();
    if (baseTaken_ && t.parent()) {
        const glm::vec3 local(t.localPosition().x, baseY_, t.localPosition().z);
        return t.parent()->TransformPoint(local);
    }
    return t.position();
}

void GyroCanvas::ApplyLayout(const std::string& text, float rise, bool visible, float fadeStep) {
    if (!labelPlayerName) return;
    eng::Transform& t = labelPlayerName->transform();
    if (!baseTaken_) {
        baseY_ = t.localPosition().y;
        baseTaken_ = true;
    }
    if (labelPlayerName->text != text) labelPlayerName->text = text;
    // The rise is in world units; the label's parent may be scaled with its gyro.
    const float scale = std::max(std::abs(t.parent() ? t.parent()->lossyScale().y : 1.0f), 1e-4f);
    glm::vec3 p = t.localPosition();
    p.y = baseY_ + rise / scale;
    t.SetLocalPosition(p);
    const float target = visible ? 1.0f : 0.0f;
    const float old = alpha_;
    alpha_ = old < target ? std::min(old + fadeStep, target) : std::max(old - fadeStep, target);
    if (old > 0.0f) labelPlayerName->color.a *= alpha_ / old;
    else labelPlayerName->color.a = alpha_;
}

namespace {

// A scale written only when it differs: every write marks the transform and its children changed,
// and the label's scales stay the same from one frame to the next.
void KeepLocalScale(eng::Transform& t, const glm::vec3& scale) {
    if (t.localScale() != scale) t.SetLocalScale(scale);
}

}  // namespace

void GyroCanvas::Update() {
    static const glm::quat kFacingTheCamera = eng::EulerDegrees({-45.0f, 0.0f, 0.0f});
    transform().SetRotation(kFacingTheCamera);
    KeepLocalScale(transform(), {-1.0f, 1.0f, 1.0f});
    // The name rides as high as its gyro is tall but keeps one size whatever the gyro's size (a
    // boss, the size power-up): a name grown with a scale-2 boss ran under the match's panels.
    if (labelPlayerName) {
        const float s = std::max(std::abs(transform().lossyScale().y), 1e-4f);
        KeepLocalScale(labelPlayerName->transform(), glm::vec3(1.0f / s));
    }
}
