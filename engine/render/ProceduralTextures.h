#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace eng {

// Pictures drawn in code, so the game ships no image files.

// A white dot fading to transparent at its rim: the default particle.
ImagePtr MakeSoftDotTexture(int size);
// Tileable water: a base colour with brighter caustic ridges. Use it with a
// scrolling material (uvScrollSpeed, detailStrength) for moving water.
ImagePtr MakeWaterTexture(int size, const glm::vec4& deep, const glm::vec4& light, uint32_t seed = 1);
// Tileable soft noise between two colours (ground, stone, sand).
ImagePtr MakeNoiseTexture(int size, const glm::vec4& a, const glm::vec4& b, int cells = 8, uint32_t seed = 1);
// Concentric bands of two colours from the centre out (floors, targets).
ImagePtr MakeRingsTexture(int size, const glm::vec4& a, const glm::vec4& b, int bands);

}  // namespace eng
