/*
 * Builds simple shapes as sprites and shares them through a cache. Each request forms a text key
 * from its parameters, returns the cached sprite if there is one, and otherwise has Make register
 * a new sprite with a deferred image. Painting happens later through the stored function, so a
 * painter must own copies of whatever it needs.
 */
#include "engine/ui/SpriteFactory.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/SpritePainter.h"

namespace eng {

namespace {

using sdf::V;

// Holds shared ownership, so a sprite stays alive here until ClearCache even when nobody else uses
// it.
std::map<std::string, SpritePtr>& Cache() {
    static std::map<std::string, SpritePtr> cache;
    return cache;
}

// The picture is painted when something first needs its pixels (the renderer, when it first
// draws it), and again should they be needed after the renderer let them go: the texture
// holds them, and sprites nothing shows are never painted.
// `own`: one of the factory's shapes, whose painter keeps to its own values (Image::paintsAlone).
SpritePtr Make(const std::string& key, int w, int h, std::function<void(SpritePainter&)> paint, float border = 0.0f,
               bool own = true) {
    auto s = std::make_shared<Sprite>();
    s->name = key;
    // Size and painter are captured by value because this can run long after Make has returned,
    // and more than once; a painter should therefore give the same picture each time.
    s->image = Image::Deferred(w, h, [w, h, paint = std::move(paint)](Image& image) {
        SpritePainter p(w, h);
        paint(p);
        p.WriteTo(image);
    });
    s->image->name = key;
    s->image->paintsAlone = own;
    s->borderL = s->borderR = s->borderT = s->borderB = border;
    Cache()[key] = s;
    return s;
}

SpritePtr Cached(const std::string& key) {
    auto it = Cache().find(key);
    return it == Cache().end() ? nullptr : it->second;
}

}  // namespace

SpritePtr SpriteFactory::RoundedRect(int w, int h, float radius, glm::vec4 fill, float border, glm::vec4 bc) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // Clamping before the key is built lets equal pictures share one entry: on a 100 x 40 box a
    // radius of 500 becomes 20 and finds the sprite made for 20.
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    std::string key = Key("rrect", {float(w), float(h), radius, border}) + ColorKey(fill) + ColorKey(bc);
    if (auto s = Cached(key)) return s;
    // The slice margin must contain the rounded corner and the border, plus one pixel, without
    // passing the middle of the shorter side. A 64 x 64 box with radius 12 and border 3 gets 13,
    // well under the cap of 32.
    float slice = std::min(std::ceil(std::max(radius, border)) + 1.0f, std::floor(std::min(w, h) * 0.5f));
    return Make(key, w, h, [w, h, radius, fill, border, bc](SpritePainter& p) {
        const V c(w * 0.5f, h * 0.5f), half(w * 0.5f, h * 0.5f);
        if (border > 0.0f) {
            p.Fill([&](V q) { return sdf::RoundBox(q, c, half, radius); }, bc, 1.0f);
            // Shrinking the radius by the border keeps the inner and outer curves concentric: 12
            // with a border of 3 gives 9. A border wider than the radius gives square inner
            // corners.
            float innerR = std::max(0.0f, radius - border);
            p.Fill([&](V q) { return sdf::RoundBox(q, c, half - V(border), innerR); }, fill, 1.0f);
        } else {
            p.Fill([&](V q) { return sdf::RoundBox(q, c, half, radius); }, fill, 1.0f);
        }
    }, slice);
}

SpritePtr SpriteFactory::Circle(int d, glm::vec4 color, float border, glm::vec4 bc) {
    d = std::max(d, 1);
    std::string key = Key("circle", {float(d), border}) + ColorKey(color) + ColorKey(bc);
    if (auto s = Cached(key)) return s;
    return Make(key, d, d, [d, color, border, bc](SpritePainter& p) {
        const V c(d * 0.5f);
        const float r = d * 0.5f;
        if (border > 0.0f) p.Fill([&](V q) { return sdf::Circle(q, c, r); }, bc, 1.0f);
        // The max keeps a negative border from enlarging the disc beyond the image.
        p.Fill([&](V q) { return sdf::Circle(q, c, r - std::max(border, 0.0f)); }, color, 1.0f);
    });
}

SpritePtr SpriteFactory::Ring(int d, float t, glm::vec4 color) {
    d = std::max(d, 1);
    std::string key = Key("ring", {float(d), t}) + ColorKey(color);
    if (auto s = Cached(key)) return s;
    return Make(key, d, d, [d, t, color](SpritePainter& p) {
        const V c(d * 0.5f);
        // Leaves half the thickness and half a pixel between this radius and the image edge: d 256
        // and t 24 give 128 - 12 - 0.5 = 115.5.
        p.Fill([&](V q) { return sdf::Ring(q, c, d * 0.5f - t * 0.5f - 0.5f, t); }, color, 1.0f);
    });
}

SpritePtr SpriteFactory::Gradient(int w, int h, glm::vec4 from, glm::vec4 to, bool vertical) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    std::string key = Key("grad", {float(w), float(h), float(vertical)}) + ColorKey(from) + ColorKey(to);
    if (auto s = Cached(key)) return s;
    return Make(key, w, h, [w, h, from, to, vertical](SpritePainter& p) {
        const float len = vertical ? h : w;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Samples at pixel centres, so a length of 4 gives 0.125, 0.375, 0.625 and 0.875,
                // and the end colours are approached but not reached. A length of 1 takes the
                // start colour.
                float t = len <= 1 ? 0.0f : ((vertical ? y : x) + 0.5f) / len;
                p.px[static_cast<size_t>(y) * w + x] = glm::mix(from, to, std::clamp(t, 0.0f, 1.0f));
            }
    });
}

SpritePtr SpriteFactory::Star(int size, glm::vec4 color, int points, float inner) {
    size = std::max(size, 1);
    points = std::max(points, 3);
    std::string key = Key("star", {float(size), float(points), inner}) + ColorKey(color);
    if (auto s = Cached(key)) return s;
    return Make(key, size, size, [size, color, points, inner](SpritePainter& p) {
        auto pts = sdf::StarPoints({0.5f, 0.52f}, 0.47f, 0.47f * inner, points);
        // The points lie in a unit square, so the size is passed as the scale, where the
        // pixel-based shapes pass 1. The inner radius is a fraction of the outer one: inner 0.5
        // gives 0.235.
        p.Fill([&](V q) { return sdf::Polygon(q, pts); }, color, static_cast<float>(size));
    });
}

// Joins the values with colons, so kind "ring" with 256 and 24 gives "ring:256.000000:24.000000".
// Any parameter that changes the picture has to be part of the key, or different shapes would
// share a sprite.
std::string SpriteFactory::Key(const char* kind, std::initializer_list<float> values) {
    std::string k = kind;
    for (float v : values) k += ":" + std::to_string(v);
    return k;
}

// The empty kind makes the result start with a colon, so it can be appended directly to another
// key.
std::string SpriteFactory::ColorKey(glm::vec4 c) { return Key("", {c.r, c.g, c.b, c.a}); }

SpritePtr SpriteFactory::Painted(const std::string& key, int width, int height,
                                 const std::function<void(SpritePainter&)>& paint) {
    // Only the key is compared: on a hit the size and painter passed in are ignored. Callers need
    // a distinct key for each picture, also distinct from the shape keys in the same map.
    if (auto s = Cached(key)) return s;
    return Make(key, std::max(width, 1), std::max(height, 1), paint, 0.0f, /*own=*/false);
}

// Sprites still held elsewhere stay valid, but the next request for the same key creates a new
// object.
void SpriteFactory::ClearCache() { Cache().clear(); }

}  // namespace eng
