// The seven rank badges of the matchmaking screen, painted in code: a hexagonal shield in the
// league's metal with a star, ribbons from Silver up, wings from Platinum up and a crown for
// Legend.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/SpritePainter.h"
#include "game/content/ui/CanvasScreens.h"
#include "game/ui/ScreenStyle.h"

namespace {

using V = glm::vec2;

// Corners sit at equal angle steps around `centre`, and the first is not repeated at the end. With
// y pointing down, -90 degrees is straight up, so six sides from -90 give a hexagon with a corner
// at the top and one at the bottom.
std::vector<V> RegularPolygon(V centre, float radius, int sides, float startDegrees) {
    std::vector<V> v;
    for (int i = 0; i < sides; ++i) {
        const float a = glm::radians(startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(sides));
        v.push_back(centre + radius * V(std::cos(a), std::sin(a)));
    }
    return v;
}

// Walks twice as many corners as the star has points, even ones on `outer` and odd ones on
// `inner`. Five points give ten corners 36 degrees apart, the first straight up.
std::vector<V> StarPolygon(V centre, float outer, float inner, int points) {
    std::vector<V> v;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = glm::radians(-90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points));
        v.push_back(centre + r * V(std::cos(a), std::sin(a)));
    }
    return v;
}

// Straight-alpha layers over a square image, shapes in 0..1 units (y down).
struct Canvas {
    int size;
    // Row by row from the top, `size` pixels per row, fully transparent at the start.
    std::vector<glm::vec4> px;
    explicit Canvas(int n) : size(n), px(static_cast<size_t>(n) * n, glm::vec4(0.0f)) {}

    // Paints `colour` where `sdf` < 0 inside the box [lo, hi] (0..1 units; the shape's bounds).
    void Fill(const std::function<float(V)>& sdf, const std::function<glm::vec4(V)>& colour, V lo = V(0.0f),
              V hi = V(1.0f)) {
        const float unit = static_cast<float>(size);
        // The pixel range is widened beyond the shape's bounds so the soft edge is not cut off,
        // then clamped to the image. At size 100, bounds of 0.25 to 0.5 give columns 23 up to but
        // not including 53.
        const int x0 = std::max(0, static_cast<int>(lo.x * unit) - 2), x1 = std::min(size, static_cast<int>(hi.x * unit) + 3);
        const int y0 = std::max(0, static_cast<int>(lo.y * unit) - 2), y1 = std::min(size, static_cast<int>(hi.y * unit) + 3);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const V p = V(x + 0.5f, y + 0.5f) / unit;
                // The distance is scaled to pixels and becomes a one-pixel ramp: half a pixel
                // inside gives 1, on the edge 0.5, half a pixel outside 0.
                const float cover = std::clamp(0.5f - sdf(p) * unit, 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                const glm::vec4 c = colour(p);
                const float sa = c.a * cover;
                glm::vec4& d = px[static_cast<size_t>(y) * size + x];
                // Source-over blending with straight alpha, hence the division by the resulting
                // alpha. Black at 0.25 over an opaque pixel gives alpha 0.25 + 0.75 = 1 and leaves
                // 75% of the old colour.
                const float oa = sa + d.a * (1.0f - sa);
                // A fully transparent colour over an empty pixel would otherwise divide by zero.
                if (oa <= 0.0f) continue;
                d = glm::vec4((glm::vec3(c) * sa + glm::vec3(d) * d.a * (1.0f - sa)) / oa, oa);
            }
    }
    static void Bounds(const std::vector<V>& polygon, V& lo, V& hi) {
        // Starts inside out, so the first corner within 0..1 sets both ends.
        lo = V(1.0f);
        hi = V(0.0f);
        for (V p : polygon) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    void Fill(const std::vector<V>& polygon, glm::vec4 colour) {
        V lo, hi;
        Bounds(polygon, lo, hi);
        Fill([&polygon](V p) { return eng::sdf::Polygon(p, polygon); }, [colour](V) { return colour; }, lo, hi);
    }
    void Fill(const std::vector<V>& polygon, const std::function<glm::vec4(V)>& colour) {
        V lo, hi;
        Bounds(polygon, lo, hi);
        Fill([&polygon](V p) { return eng::sdf::Polygon(p, polygon); }, colour, lo, hi);
    }

    void WriteTo(eng::Image& image) const {
        image.pixels.resize(px.size() * 4);
        for (size_t i = 0; i < px.size(); ++i) {
            const glm::vec4 c = glm::clamp(px[i], 0.0f, 1.0f);
            for (int k = 0; k < 4; ++k) image.pixels[i * 4 + k] = static_cast<uint8_t>(std::lround(c[k] * 255.0f));
        }
    }
};

struct League {
    uint32_t metal, dark, light;
};

// Rookie, Bronze, Silver, Gold, Platinum, Diamond, Legend.
constexpr League kLeagues[7] = {
    {0x5FB58A, 0x2C6A4C, 0xA7E8C6}, {0xCD7F32, 0x6E3C12, 0xF2B27A}, {0xB9C3D6, 0x5C667D, 0xF1F5FF},
    {0xFFC93C, 0x9C6A00, 0xFFF0A8}, {0x6FE0D8, 0x1F7C79, 0xD2FFFB}, {0x6FB2FF, 0x1E4FB0, 0xD6EBFF},
    {0xC46BFF, 0x5B1E92, 0xF1D3FF},
};

// Later fills cover earlier ones, so the tails, wings and crown are painted before the shield that
// hides their inner ends. `index` picks the row of kLeagues directly and must be 0 to 6.
void PaintBadge(int index, int size, eng::Image& image) {
    const League& l = kLeagues[index];
    const glm::vec4 metal = ScreenRgb(l.metal), dark = ScreenRgb(l.dark), light = ScreenRgb(l.light);
    const glm::vec4 gold = ScreenRgb(0xFFD54A), goldDark = ScreenRgb(0xA66F00);
    const V centre(0.5f, 0.46f);
    Canvas c(size);

    if (index >= 2) {  // ribbon tails under the shield
        // The ribbon is blue for Silver to Platinum and red from Diamond.
        const glm::vec4 ribbon = index >= 5 ? ScreenRgb(0xE8474C) : ScreenRgb(0x3D7BFF);
        c.Fill({{0.30f, 0.62f}, {0.44f, 0.66f}, {0.40f, 0.95f}, {0.33f, 0.88f}, {0.25f, 0.93f}}, ribbon);
        c.Fill({{0.70f, 0.62f}, {0.56f, 0.66f}, {0.60f, 0.95f}, {0.67f, 0.88f}, {0.75f, 0.93f}}, ribbon);
    }
    if (index >= 4) {  // wings
        const std::vector<V> left{{0.16f, 0.28f}, {0.02f, 0.20f}, {0.06f, 0.38f}, {0.0f, 0.44f},
                                  {0.08f, 0.56f}, {0.05f, 0.64f}, {0.20f, 0.64f}};
        std::vector<V> right;
        // Mirrored about x = 0.5, so 0.16 becomes 0.84.
        for (V p : left) right.push_back({1.0f - p.x, p.y});
        c.Fill(left, light);
        c.Fill(right, light);
    }
    if (index == 6) {  // crown
        c.Fill({{0.32f, 0.16f}, {0.30f, 0.02f}, {0.41f, 0.10f}, {0.50f, 0.0f}, {0.59f, 0.10f}, {0.70f, 0.02f},
                {0.68f, 0.16f}},
               gold);
    }
    // The next hexagon is smaller by 0.055, which leaves this one showing as a dark rim.
    c.Fill(RegularPolygon(centre, 0.40f, 6, -90.0f), dark);
    c.Fill(RegularPolygon(centre, 0.345f, 6, -90.0f),
           [&](V p) {
               // Runs from 0 near the top corner of the hexagon to 1 near its bottom corner (y
               // 0.12 to 0.80). The light colour has turned fully into the metal at t of about
               // 0.71, while the darkening goes on to 25% at the bottom.
               const float t = std::clamp((p.y - 0.12f) / 0.68f, 0.0f, 1.0f);
               glm::vec4 shade = glm::mix(light, metal, std::min(1.0f, t * 1.4f));
               return glm::vec4(glm::vec3(shade) * (1.0f - 0.25f * t), 1.0f);
           });
    c.Fill(RegularPolygon(centre, 0.27f, 6, -90.0f), metal);
    // The same star a little lower in faint black, painted first so that it reads as a shadow.
    c.Fill(StarPolygon(centre + V(0.0f, 0.012f), 0.2f, 0.085f, 5), ScreenRgb(0x000000, 0.25f));
    c.Fill(StarPolygon(centre, 0.2f, 0.085f, 5), index >= 3 ? glm::vec4(1.0f) : gold);
    // Pips under the star: one per league above the first (up to three).
    const int pips = std::min(index, 3);
    for (int i = 0; i < pips; ++i) {
        // Centres the row on 0.5: three pips land at 0.425, 0.5 and 0.575, two at 0.4625 and
        // 0.5375.
        const float x = 0.5f + (static_cast<float>(i) - (pips - 1) * 0.5f) * 0.075f;
        const glm::vec4 pip = i % 2 ? gold : glm::mix(gold, goldDark, 0.4f);
        // The box reaches 0.03 from the centre, just past the radius of 0.024.
        c.Fill([x](V p) { return glm::length(p - V(x, 0.71f)) - 0.024f; }, [pip](V) { return pip; }, V(x - 0.03f, 0.68f),
               V(x + 0.03f, 0.74f));
    }
    c.WriteTo(image);
}

// Painted when first drawn.
eng::SpritePtr Badge(int index, int size) {
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->name = "rank_" + std::to_string(index + 1);
    // The painter runs after this function has returned, so it captures `index` and `size` by
    // value.
    sprite->image = eng::Image::Deferred(size, size, [index, size](eng::Image& image) { PaintBadge(index, size, image); });
    sprite->image->name = sprite->name;
    return sprite;
}

}  // namespace

std::vector<eng::SpritePtr> ScreenTemplates::RankBadges(int size) {
    static std::vector<eng::SpritePtr> cache;
    static int cachedSize = 0;
    // Holds the badges of one size at a time; asking for another size replaces the whole set.
    if (cachedSize != size) {
        cache.clear();
        for (int i = 0; i < 7; ++i) cache.push_back(Badge(i, size));
        cachedSize = size;
    }
    return cache;
}
