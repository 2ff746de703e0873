/*
 * Passes a vibration time to the haptics service when the profile allows it and a service exists.
 */
#include "game/battle/VibrateController.h"

#include <algorithm>
#include <climits>

#include "engine/app/Haptics.h"
#include "engine/core/Engine.h"
#include "game/data/ProfileProperties.h"

namespace {

bool VibrationOn() {
    ProfileProperties* gm = ProfileProperties::Find(true);
    return gm && gm->IsVibrateOn();
}

}  // namespace

void VibrateController::Vib(int ms) { DoVibrate(ms); }

void VibrateController::DoVibrate(long ms) {
    if (!VibrationOn() || ms <= 0) return;
    // Capped before the cast, since long can be wider than int.
    if (eng::Haptics* haptics = eng::Haptics::Get()) haptics->Vibrate(static_cast<int>(std::min<long>(ms, INT_MAX)));
}
