/*
 * Measures signed distances to segments and polygons, places star corners, and turns a finished
 * float canvas into bytes. Layers blend into px as floats and WriteTo rounds them once at the end,
 * so stacked layers add no rounding of their own.
 */
#include "engine/ui/SpritePainter.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace eng {

namespace sdf {

// Projects p onto the line and clamps to the ends, which rounds them; when a equals b the 1e-9
// floor avoids 0/0 and leaves a circle.
float Segment(V p, V a, V b, float r) {
    V pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// Needs at least one corner, since v[0] is read at once.
float Polygon(V p, const std::vector<V>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        V e = v[j] - v[i], w = p - v[i];
        V b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Each edge that a ray from p crosses flips the sign, so an odd count means inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
V Rotate(V p, V c, float rad) {
    float cs = std::cos(rad), sn = std::sin(rad);
    V d = p - c;
    return c + V(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
}
std::vector<V> StarPoints(V c, float outer, float inner, int points) {
    std::vector<V> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = -glm::half_pi<float>() + i * glm::pi<float>() / points;
        float r = (i % 2) ? inner : outer;
        v.push_back(c + V(std::cos(a), std::sin(a)) * r);
    }
    return v;
}

}  // namespace sdf

using sdf::V;

SpritePainter::SpritePainter(int width, int height)
    : w(width), h(height), px(static_cast<size_t>(width) * height, glm::vec4(0.0f)) {}

void SpritePainter::WriteTo(Image& image) const {
    // The channels as one run of floats.
    const size_t n = px.size() * 4;
    image.pixels.resize(n);
    if (n == 0) return;
    const float* in = glm::value_ptr(px.front());
    uint8_t* out = image.pixels.data();
    // Adding 0.5 rounds to nearest: 0.5 becomes 128.
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(std::clamp(in[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace eng
