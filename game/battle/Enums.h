#pragma once
// Small enumerations shared by the battle code.

class Enums {
public:
    // Who drives a gyro: the player's joystick, the computer, or nobody (display gyros).
    enum class GyroType { None = 0, Player = 1, Enemy = 2 };
};

using GyroType = Enums::GyroType;
