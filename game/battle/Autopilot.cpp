/*
 * Drives the player's gyro by writing input axes and holding the pointer down. While a fight is
 * on, Update counts down to the next look, and Look picks the nearest rival, has Steer weigh the
 * chase against the edge, turns the result by the aim error and stores it in axes_. Those axes are
 * sent again each update until the next look. Without a fight or an active player, or when the
 * component is disabled, Release centres the stick and lifts the pointer.
 */
#include "game/battle/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/battle/ArenaDirector.h"
#include "game/battle/Gyro.h"
#include "game/battle/MatchState.h"

// The ring counts only while active. With the default radii, a ring scale of 0.5 gives 9.5, inside
// the floor's 14, while 0.8 gives 15.2 and the floor's 14 holds.
float Autopilot::SafeRadius() const {
    float r = arenaRadius;
    ArenaDirector* gm = ArenaDirector::Instance();
    if (gm && gm->deathRingParent && gm->deathRingParent->gameObject()->activeInHierarchy())
        r = std::min(r, ringRadius * gm->deathRingParent->localScale().x);
    return r;
}

// The chase has length 1 and the pull home up to 2.5. With a safe radius of 14 and a margin of
// 3.5, the pull starts at 10.5, equals the chase at 11.9 and is full at 14. A margin of 0 leaves
// no pull up to the edge and nearly the full pull just beyond it.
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
    // Nothing to chase and no edge near: the stick rests.
    if (!rival && r <= inner) return glm::vec2(0.0f);
    const float len = glm::length(want);
    return len > 1e-4f ? want / len : glm::vec2(0.0f);
}

glm::vec2 Autopilot::Turn(glm::vec2 direction, float degrees) {
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    return {direction.x * c - direction.y * s, direction.x * s + direction.y * c};
}

void Autopilot::Update() {
    MatchState* gm = MatchState::Instance();
    Gyro* player = gm && gm->isGameplay ? gm->GetGyroByType(GyroType::Player) : nullptr;
    if (!player || !player->gameObject()->activeInHierarchy()) {
        Release();
        return;
    }
    if (!seeded_) {
        // Seeded at the first fight, after the game has seeded its own source.
        random_.Seed(eng::Random::Shared().seed() ^ 0xA5A5'5A5A'C3C3'3C3Cull);
        seeded_ = true;
    }
    const float dt = eng::Time::deltaTime();
    untilLook_ -= dt;
    committed_ = std::max(committed_ - dt, 0.0f);
    if (untilLook_ <= 0.0f) {
        Look(*player);
        // Draws in a fixed order, so that one seed replays one match.
        const float wait = random_.Range(reactionMin, std::max(reactionMin, reactionMax));
        // Drawn even when it goes unused, so each look takes the same number of random values.
        const float late = random_.Range(distractedMin, std::max(distractedMin, distractedMax));
        untilLook_ = random_.Value() < distractedChance ? late : wait;
    }
    eng::Input& input = eng::Input::Get();
    input.SetAxisSource("Horizontal", kSource, axes_.x);
    input.SetAxisSource("Vertical", kSource, axes_.y);
    // One press is held for the whole fight; holding_ pairs it with a single release.
    if (!holding_) {
        input.PointerPress(pointerAt);
        holding_ = true;
    }
}

void Autopilot::Look(Gyro& player) {
    // Not checked for null, because Update calls this only with a match running.
    MatchState* gm = MatchState::Instance();
    const glm::vec3 p3 = player.transform().position();
    const glm::vec2 pos(p3.x, p3.z);
    glm::vec2 nearest(0.0f);
    bool found = false;
    float best = std::numeric_limits<float>::max();
    for (auto& ref : gm->gyroParticipants) {
        Gyro* g = ref.Get();
        if (!g || g == &player || !g->gameObject()->activeInHierarchy()) continue;
        const glm::vec3 q = g->transform().position();
        const glm::vec2 q2(q.x, q.z);
        const float d = glm::dot(q2 - pos, q2 - pos);
        if (d < best) {
            best = d;
            nearest = q2;
            found = true;
        }
    }
    // Both values are drawn before any condition is tested, which keeps the draw order independent
    // of the arena.
    const float noise = random_.Range(-aimNoiseDegrees, aimNoiseDegrees);
    const bool goForIt = random_.Value() < overCommitChance;
    const float safe = SafeRadius();
    // A rival about to go over the edge tempts: now and then the chase forgets the edge until the
    // gyro is past it, and the late looks make that costly.
    if (found && committed_ <= 0.0f && goForIt && glm::length(nearest) > safe - edgeMargin)
        committed_ = overCommitSeconds;
    // While committed, a zero margin delays the turn back until the safe radius itself is crossed.
    const float margin = found && committed_ > 0.0f ? 0.0f : edgeMargin;
    glm::vec2 dir = Steer(pos, found ? &nearest : nullptr, safe, margin);
    if (glm::dot(dir, dir) > 1e-8f) dir = Turn(dir, noise);
    axes_ = AxesFor(dir);
}

void Autopilot::OnDisable() { Release(); }

void Autopilot::Release() {
    axes_ = glm::vec2(0.0f);
    untilLook_ = 0.0f;  // the next fight starts with a look
    committed_ = 0.0f;
    eng::Engine* engine = eng::Engine::Current();
    // Looked up with null checks, so without an engine or input service only this object's own
    // state is reset.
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
