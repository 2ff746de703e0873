#pragma once
// The drawing kit behind SpriteFactory: signed distance shapes and a canvas that paints them
// with one pixel of anti-aliased edge. Shapes of one's own (icons, badges) are drawn with it and
// handed to SpriteFactory::Painted, which makes and shares the sprite.
#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

namespace sdf {

using V = glm::vec2;

// Signed distances (negative inside), in the units of `p`.
float Circle(V p, V c, float r);
float RoundBox(V p, V c, V half, float r);
float Segment(V p, V a, V b, float r);
float Polygon(V p, const std::vector<V>& v);  // exact, for a simple polygon of any winding
float Ring(V p, V c, float r, float t);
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
    using Sdf = std::function<float(sdf::V)>;  // signed distance, image units (negative inside)

    SpritePainter(int width, int height);

    // Paints `color(p)` where sdf < 0, shapes given in units of `unit` pixels
    // (1: pixels; size: 0..1 over the image).
    void Fill(const Sdf& sdf, const std::function<glm::vec4(sdf::V)>& color, float unit);
    void Fill(const Sdf& sdf, glm::vec4 color, float unit);
    // Into `image`, of the painter's size, as RGBA8.
    void WriteTo(Image& image) const;

    int w, h;
    std::vector<glm::vec4> px;
};

}  // namespace eng
