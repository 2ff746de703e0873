#pragma once
#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace eng {

// Small pictures drawn in code with anti-aliased edges (signed distances,
// one pixel of soft edge), so the game needs no image files. Images are
// straight-alpha RGBA. Shapes and icons are white unless given a colour, so a
// UiImage's colour tints them. Every sprite is made once per set of
// arguments and shared.
class SpriteFactory {
public:
    enum class Icon {
        Play, Pause, Gear, Cart, Trophy, Check, Lock, Close, Back, Home, Gift,
        Sound, SoundOff, Music, Vibrate, VibrateOff, Plus, Star, Video,
    };

    // A rounded rectangle, optionally with a border; nine-sliced so it
    // stretches to any size with round corners (1 image pixel = 1 canvas unit).
    static SpritePtr RoundedRect(int width, int height, float radius, glm::vec4 fill = glm::vec4(1.0f),
                                 float border = 0.0f, glm::vec4 borderColor = glm::vec4(0, 0, 0, 1));
    static SpritePtr Circle(int diameter, glm::vec4 color = glm::vec4(1.0f), float border = 0.0f,
                            glm::vec4 borderColor = glm::vec4(0, 0, 0, 1));
    static SpritePtr Ring(int diameter, float thickness, glm::vec4 color = glm::vec4(1.0f));
    // From `from` to `to`: top to bottom, or left to right when not vertical.
    static SpritePtr Gradient(int width, int height, glm::vec4 from, glm::vec4 to, bool vertical = true);
    static SpritePtr Star(int size, glm::vec4 color = glm::vec4(1.0f), int points = 5, float innerRatio = 0.45f);
    static SpritePtr Coin(int size);  // gold coin with rim, star and shine (the Bit currency)
    static SpritePtr Gem(int size);   // faceted blue crystal (the Crystal currency)
    static SpritePtr MakeIcon(Icon icon, int size, glm::vec4 color = glm::vec4(1.0f));

    static void ClearCache();
};

}  // namespace eng
