#pragma once
// A pick-up lying on a spawn point (tag "PowerUp", with a trigger volume). A gyro that touches
// it takes its effect for the rest of the match.
#include "engine/core/Component.h"

class Gyro;

class PowerUp : public eng::Component {
public:
    enum class POWER_UP_TYPE { NONE = 0, SIZE = 1, SPEED = 2, BOUNCE = 3 };

    POWER_UP_TYPE type = POWER_UP_TYPE::NONE;  // setting
    float value = 0.0f;                        // setting: the amount
    float time = 0.0f;                         // setting: must be positive for the pick-up to work

    // Applies the power-up to `gyro`, shows its "_GET" effect and removes it from the arena.
    // Nothing happens while value or time is not positive.
    void SetPowerUp(Gyro& gyro);
};
