#pragma once
// The drawing kit behind SpriteFactory: signed distance shapes and a canvas that paints them
// with one pixel of anti-aliased edge. Shapes of one's own (icons, badges) are drawn with it and
// handed to SpriteFactory::Painted, which makes and shares the sprite.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

namespace sdf {

using V = glm::vec2;

// Signed distances (negative inside), in the units of `p`. The small ones are inline: they run
// for every pixel of a canvas.
inline float Circle(V p, V c, float r) { return glm::length(p - c) - r; }
inline float RoundBox(V p, V c, V half, float r) {
    V q = glm::abs(p - c) - half + V(r);
    return glm::length(glm::max(q, V(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Segment(V p, V a, V b, float r);
float Polygon(V p, const std::vector<V>& v);  // exact, for a simple polygon of any winding
inline float Ring(V p, V c, float r, float t) { return std::fabs(Circle(p, c, r)) - t * 0.5f; }
inline float Union(float a, float b) { return std::min(a, b); }
inline float Cut(float a, float b) { return std::max(a, -b); }
inline float Both(float a, float b) { return std::max(a, b); }
V Rotate(V p, V c, float rad);
// The corners of a star, alternately `outer` and `inner` from `c`, the first straight up.
std::vector<V> StarPoints(V c, float outer, float inner, int points);

}  // namespace sdf

// A canvas of straight-alpha pixels painted in layers.
class SpritePainter {
public:
    SpritePainter(int width, int height);

    // Paints `color` (a colour, or a function of the point giving one) where `shape`, a signed
    // distance in image units, is below 0; shapes given in units of `unit` pixels (1: pixels;
    // size: 0..1 over the image). Templates, so that the shape and the colour are inlined into
    // the loop over every pixel of the canvas.
    template <class Shape, class Color>
    void Fill(const Shape& shape, const Color& color, float unit) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const sdf::V p = sdf::V(x + 0.5f, y + 0.5f) / unit;
                const float cover = std::clamp(0.5f - shape(p) * unit, 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                if constexpr (std::is_invocable_v<const Color&, sdf::V>)
                    Blend(px[static_cast<size_t>(y) * w + x], color(p), cover);
                else
                    Blend(px[static_cast<size_t>(y) * w + x], glm::vec4(color), cover);
            }
    }
    // Into `image`, of the painter's size, as RGBA8.
    void WriteTo(Image& image) const;

    int w, h;
    std::vector<glm::vec4> px;

private:
    // `c` over `d`, `cover` of the pixel covered.
    static void Blend(glm::vec4& d, const glm::vec4& c, float cover) {
        const float sa = c.a * cover;
        const float oa = sa + d.a * (1.0f - sa);
        if (oa <= 0.0f) return;
        const glm::vec3 rgb = (glm::vec3(c) * sa + glm::vec3(d) * d.a * (1.0f - sa)) / oa;
        d = glm::vec4(rgb, oa);
    }
};

}  // namespace eng
