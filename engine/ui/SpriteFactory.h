#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <string>

#include "engine/render/Image.h"

namespace eng {

class SpritePainter;

// Small pictures drawn in code with anti-aliased edges (signed distances,
// one pixel of soft edge), so the game needs no image files. Images are
// straight-alpha RGBA. Shapes are white unless given a colour, so a
// UiImage's colour tints them. Every sprite is made once per set of
// arguments and shared. Their images are deferred (Image::Deferred): painted
// when first drawn, so code that reads the pixels calls Realize() first.
class SpriteFactory {
public:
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

    // A picture of one's own (see SpritePainter): `paint` draws it on a clear canvas of
    // width x height whenever the picture is painted (it is kept, so it must not refer to
    // anything that goes away); later calls with `key` share that sprite.
    static SpritePtr Painted(const std::string& key, int width, int height,
                             const std::function<void(SpritePainter&)>& paint);
    // Cache keys: "kind:value:value...", and a colour's four values.
    static std::string Key(const char* kind, std::initializer_list<float> values);
    static std::string ColorKey(glm::vec4 color);

    static void ClearCache();
};

}  // namespace eng
