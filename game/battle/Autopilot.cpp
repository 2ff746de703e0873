#include "game/battle/Autopilot.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/battle/Gyro.h"
#include "game/core/GameManager.h"

float Autopilot::SafeRadius() const {
    float r = arenaRadius;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->deathRingParent && gm->deathRingParent->gameObject()->activeInHierarchy())
        r = std::min(r, ringRadius * gm->deathRingParent->localScale().x);
    return r;
}

glm::vec2 Autopilot::Steer(glm::vec2 position, const glm::vec2* rival, float safeRadius, float margin) {
    glm::vec2 want(0.0f);
    if (rival) {
        const glm::vec2 d = *rival - position;
        if (glm::dot(d, d) > 1e-6f) want = glm::normalize(d);
    }
    const float r = glm::length(position);
    // Past the start of the margin the pull home grows until it outweighs any chase.
    const float inner = std::max(safeRadius - margin, 0.0f);
    if (r > inner && r > 1e-4f) {
        const float w = std::clamp((r - inner) / std::max(margin, 1e-3f), 0.0f, 1.0f) * 2.5f;
        want += -position / r * w;
    }
    if (!rival && r <= inner) return glm::vec2(0.0f);
    const float len = glm::length(want);
    return len > 1e-4f ? want / len : glm::vec2(0.0f);
}

void Autopilot::Update() {
    GameManager* gm = GameManager::Instance();
    Gyro* player = gm && gm->isGameplay ? gm->GetGyroByType(GyroType::Player) : nullptr;
    if (!player || !player->gameObject()->activeInHierarchy()) {
        Release();
        return;
    }
    const glm::vec3 p3 = player->transform().position();
    const glm::vec2 pos(p3.x, p3.z);
    glm::vec2 nearest(0.0f);
    bool found = false;
    float best = std::numeric_limits<float>::max();
    for (auto& ref : gm->gyroParticipants) {
        Gyro* g = ref.Get();
        if (!g || g == player || !g->gameObject()->activeInHierarchy()) continue;
        const glm::vec3 q = g->transform().position();
        const glm::vec2 q2(q.x, q.z);
        const float d = glm::dot(q2 - pos, q2 - pos);
        if (d < best) {
            best = d;
            nearest = q2;
            found = true;
        }
    }
    const glm::vec2 dir = Steer(pos, found ? &nearest : nullptr, SafeRadius(), edgeMargin);
    const glm::vec2 axes = AxesFor(dir);
    eng::Input& input = eng::Input::Get();
    input.SetAxisSource("Horizontal", kSource, axes.x);
    input.SetAxisSource("Vertical", kSource, axes.y);
    if (!holding_) {
        input.PointerPress(pointerAt);
        holding_ = true;
    }
}

void Autopilot::OnDisable() { Release(); }

void Autopilot::Release() {
    eng::Engine* engine = eng::Engine::Current();
    eng::Input* in = engine ? engine->Service<eng::Input>() : nullptr;
    if (!in) return;
    eng::Input& input = *in;
    input.SetAxisSource("Horizontal", kSource, 0.0f);
    input.SetAxisSource("Vertical", kSource, 0.0f);
    if (holding_) {
        input.PointerRelease(pointerAt);
        holding_ = false;
    }
}
