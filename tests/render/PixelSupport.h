#pragma once
// Reading pixels of a captured frame.
#include <cstdint>
#include <cstdlib>
#include <set>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace rendertest {

inline glm::ivec4 Px(const eng::Image& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

inline glm::ivec4 ToBytes(const glm::vec4& c) { return glm::ivec4(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f)); }

inline bool Near(glm::ivec4 a, glm::ivec4 b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// How many colours (5 bits a channel) a grid of every `step`-th pixel holds: a drawn screen has
// many, a blank or flat frame few.
inline int DistinctColours(const eng::Image& img, int step) {
    std::set<uint32_t> seen;
    for (int y = 0; y < img.height; y += step)
        for (int x = 0; x < img.width; x += step) {
            const uint8_t* p = img.At(x, y);
            seen.insert((uint32_t(p[0] >> 3) << 10) | (uint32_t(p[1] >> 3) << 5) | uint32_t(p[2] >> 3));
        }
    return static_cast<int>(seen.size());
}

}  // namespace rendertest
