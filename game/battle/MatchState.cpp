// The match in progress: its participants, the lookups over them and the knock-out guard.
#include "game/battle/MatchState.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battle/Gyro.h"

bool MatchState::AcceptsKnockOut(const Gyro* gyro) const {
    if (!gyro || !gyro->gameObject()->activeInHierarchy()) return false;
    if (isGameplay) return true;
    // The step that decided the match may knock out one more gyro: it still takes its place.
    if (!decidingFixedStep || *decidingFixedStep != eng::Time::fixedStepCount()) return false;
    return std::any_of(gyroParticipants.begin(), gyroParticipants.end(),
                       [gyro](const eng::Ref<Gyro>& g) { return g.Get() == gyro; });
}

Gyro* MatchState::GetRandomGyroOnArena() {
    if (gyroParticipants.empty()) return nullptr;
    const int index = eng::Random::Shared().Range(0, static_cast<int>(gyroParticipants.size()));
    Gyro* g = gyroParticipants[index].Get();
    return g && g->gameObject()->activeInHierarchy() ? g : nullptr;
}

Gyro* MatchState::GetGyroByType(GyroType type) {
    Gyro* found = nullptr;
    for (auto& ref : gyroParticipants)
        if (Gyro* g = ref.Get(); g && g->gyroType == type) found = g;
    return found;
}

Gyro* MatchState::GetActiveGyro() {
    Gyro* found = nullptr;
    for (auto& ref : gyroParticipants)
        if (Gyro* g = ref.Get(); g && g->gameObject()->activeInHierarchy()) found = g;
    return found;
}
