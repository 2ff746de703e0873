/*
 * Blends a computer gyro's skill linearly from the player's level.
 */
#include "game/battle/EnemySkill.h"

#include <algorithm>
#include <cmath>

EnemySkill EnemySkill::ForLevel(int level, bool boss) {
    // A level 10 boss counts as 16, so t is 15/49, about 0.31, and reactionFrames rounds to 15.
    const float effective = static_cast<float>(level) + (boss ? 6.0f : 0.0f);
    const float t = std::clamp((effective - 1.0f) / 49.0f, 0.0f, 1.0f);
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    EnemySkill s;
    s.reactionFrames = static_cast<int>(std::lround(lerp(20.0f, 3.0f)));
    s.aimErrorDegrees = lerp(55.0f, 4.0f);
    s.patience = lerp(0.45f, 1.0f);
    s.chasePlayer = lerp(0.0f, 0.1f);
    return s;
}
