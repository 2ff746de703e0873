#pragma once
// The game's icon set and its two currencies, drawn in code with the engine's sprite kit:
// white (tinted by a UiImage's colour) unless given a colour, made once per size and colour.
#include <glm/glm.hpp>

#include "engine/render/Image.h"

enum class GameIcon {
    Play, Pause, Gear, Cart, Trophy, Check, Lock, Close, Back, Home, Gift,
    Sound, SoundOff, Music, Vibrate, VibrateOff, Plus, Star, Video,
};

class GameIcons {
public:
    static eng::SpritePtr Make(GameIcon icon, int size, glm::vec4 color = glm::vec4(1.0f));
    static eng::SpritePtr Coin(int size);  // gold coin with rim, star and shine (the Bit currency)
    static eng::SpritePtr Gem(int size);   // faceted blue crystal (the Crystal currency)
};
