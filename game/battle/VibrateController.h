#pragma once
// Device vibration for button presses and clashes, when the player has vibration on. The device
// behind it is the engine's haptics service (gamepad rumble on the desktop, else a log line).
#include "engine/core/Component.h"

class VibrateController : public eng::Component {
public:
    void Vib(int ms);
    void DoVibrate(long ms);
};
