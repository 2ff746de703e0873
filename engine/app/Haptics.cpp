/*
 * Caps a vibration request at 5000 ms, notes it, then offers it to the plugged-in rumble callback,
 * with a log line when no device takes it.
 */
#include "engine/app/Haptics.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace eng {

void Haptics::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    milliseconds = std::min(milliseconds, 5000);
    ++requests_;
    lastMs_ = milliseconds;
    if (rumble_ && rumble_(milliseconds)) return;
    Log::InfoF("vibrate {} ms (no vibration device)", milliseconds);
}

Haptics* Haptics::Get() {
    Engine* e = Engine::Current();
    return e ? e->Service<Haptics>() : nullptr;
}

}  // namespace eng
