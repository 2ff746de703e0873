#include "game/battle/MainCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void MainCamera::Start() { increment = 0; }

void MainCamera::SetCameraPosition(CAMERA_POSITION cameraPosition) {
    addCamPos = glm::vec3(0.0f);
    const bool gameplay = cameraPosition == CAMERA_POSITION::GAMEPLAY;
    if (cameraGameplay) cameraGameplay->SetActive(gameplay);
    if (cameraHome) cameraHome->SetActive(!gameplay);
    targetAddCamPos = gameplay ? kGameplayOffset : kStartOffset;
    t = 0.0f;
    timeToReachTarget = 1.0f;
    currentCameraPosition = cameraPosition;
}

void MainCamera::ResetCamera() { increment = 0; }

void MainCamera::DoShake() {
    if (animator) animator->Play("Shake");
}

void MainCamera::DoShake(float strength) {
    DoShake();
    strength = std::clamp(strength, 0.0f, 1.0f);
    if (joltLeft <= 0.0f || strength >= jolt) {
        jolt = strength;
        joltLeft = kJoltSeconds;
    }
}

// Runs after the gyros have moved, so the match camera never lags a frame behind its target.
void MainCamera::LateUpdate() {
    if (!cameraGameplay) return;
    eng::Transform& cam = cameraGameplay->transform();
    glm::vec3 b(0.0f);
    if (currentCameraPosition == CAMERA_POSITION::GAMEPLAY) {
        cam.SetRotation(eng::EulerDegrees(kGameplayEuler));
        if (eng::GameObject* followed = target.Get()) b = followed->transform().position();
    } else {
        cam.SetRotation(eng::EulerDegrees(kStartEuler));
    }
    // Before the first switch there is nothing to ease over: the offset is taken as it is.
    t += timeToReachTarget > 0.0f ? eng::Time::deltaTime() / timeToReachTarget : 1.0f;
    const float a = std::clamp(t, 0.0f, 1.0f);
    addCamPos += (targetAddCamPos - addCamPos) * a;
    const auto inc = static_cast<float>(increment);
    glm::vec3 shake(0.0f);
    if (joltLeft > 0.0f) {
        // Real time: a hit-stop slows the game, not the jolt.
        joltLeft -= eng::Time::unscaledDeltaTime();
        const float k = std::max(joltLeft, 0.0f) / kJoltSeconds * jolt * kJoltAmplitude;
        const float w = static_cast<float>(eng::Time::unscaledTime()) * 70.0f;
        shake = {std::sin(w) * k, std::cos(w * 1.3f) * k * 0.6f, 0.0f};
    }
    cam.SetPosition({b.x + addCamPos.x + shake.x, b.y + inc + addCamPos.y + shake.y, b.z + inc + addCamPos.z});
}
