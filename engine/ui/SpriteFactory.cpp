#include "engine/ui/SpriteFactory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <map>
#include <string>
#include <vector>

namespace eng {

namespace {

using V = glm::vec2;
using Sdf = std::function<float(V)>;  // signed distance, image units (negative inside)

float Circle(V p, V c, float r) { return glm::length(p - c) - r; }
float RoundBox(V p, V c, V half, float r) {
    V q = glm::abs(p - c) - half + V(r);
    return glm::length(glm::max(q, V(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Segment(V p, V a, V b, float r) {
    V pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// Exact distance to a simple polygon (any winding).
float Polygon(V p, const std::vector<V>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        V e = v[j] - v[i], w = p - v[i];
        V b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
float Ring(V p, V c, float r, float t) { return std::fabs(Circle(p, c, r)) - t * 0.5f; }
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }
float Both(float a, float b) { return std::max(a, b); }
V Rotate(V p, V c, float rad) {
    float cs = std::cos(rad), sn = std::sin(rad);
    V d = p - c;
    return c + V(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
}

// A canvas of straight-alpha pixels painted in layers.
struct Painter {
    int w, h;
    std::vector<glm::vec4> px;
    Painter(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, glm::vec4(0.0f)) {}

    // Paints `color(p)` where sdf < 0, shapes given in units of `unit` pixels
    // (1: pixels; size: 0..1 over the image).
    void Fill(const Sdf& sdf, const std::function<glm::vec4(V)>& color, float unit) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                V p = V(x + 0.5f, y + 0.5f) / unit;
                float cover = std::clamp(0.5f - sdf(p) * unit, 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                glm::vec4 c = color(p);
                float sa = c.a * cover;
                glm::vec4& d = px[static_cast<size_t>(y) * w + x];
                float oa = sa + d.a * (1.0f - sa);
                if (oa <= 0.0f) continue;
                glm::vec3 rgb = (glm::vec3(c) * sa + glm::vec3(d) * d.a * (1.0f - sa)) / oa;
                d = glm::vec4(rgb, oa);
            }
    }
    void Fill(const Sdf& sdf, glm::vec4 color, float unit) {
        Fill(sdf, [color](V) { return color; }, unit);
    }
    ImagePtr ToImage(const std::string& name) const {
        auto img = std::make_shared<Image>(w, h);
        img->name = name;
        for (size_t i = 0; i < px.size(); ++i)
            for (int c = 0; c < 4; ++c)
                img->pixels[i * 4 + c] = static_cast<uint8_t>(std::clamp(px[i][c], 0.0f, 1.0f) * 255.0f + 0.5f);
        return img;
    }
};

std::map<std::string, SpritePtr>& Cache() {
    static std::map<std::string, SpritePtr> cache;
    return cache;
}

std::string Key(const char* kind, std::initializer_list<float> values) {
    std::string k = kind;
    for (float v : values) k += ":" + std::to_string(v);
    return k;
}

std::string ColorKey(glm::vec4 c) { return Key("", {c.r, c.g, c.b, c.a}); }

SpritePtr Make(const std::string& key, const Painter& p, float border = 0.0f) {
    auto s = std::make_shared<Sprite>();
    s->name = key;
    s->image = p.ToImage(key);
    s->borderL = s->borderR = s->borderT = s->borderB = border;
    Cache()[key] = s;
    return s;
}

SpritePtr Cached(const std::string& key) {
    auto it = Cache().find(key);
    return it == Cache().end() ? nullptr : it->second;
}

glm::vec4 Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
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

// Icons in a unit square (y down), one colour.
float IconShape(SpriteFactory::Icon icon, V p) {
    using I = SpriteFactory::Icon;
    const V c(0.5f);
    switch (icon) {
        case I::Play:
            return Polygon(p, {{0.34f, 0.24f}, {0.34f, 0.76f}, {0.76f, 0.5f}}) - 0.04f;
        case I::Pause:
            return Union(RoundBox(p, {0.37f, 0.5f}, {0.08f, 0.28f}, 0.04f),
                         RoundBox(p, {0.63f, 0.5f}, {0.08f, 0.28f}, 0.04f));
        case I::Gear: {
            float d = Circle(p, c, 0.27f);
            for (int k = 0; k < 8; ++k) {
                V q = Rotate(p, c, -k * glm::quarter_pi<float>());
                d = Union(d, RoundBox(q, {0.5f, 0.17f}, {0.075f, 0.09f}, 0.025f));
            }
            return Cut(d, Circle(p, c, 0.11f));
        }
        case I::Cart: {
            float basket = Polygon(p, {{0.26f, 0.3f}, {0.86f, 0.3f}, {0.76f, 0.6f}, {0.34f, 0.6f}}) - 0.02f;
            float handle = Union(Segment(p, {0.08f, 0.22f}, {0.2f, 0.22f}, 0.035f),
                                 Segment(p, {0.2f, 0.22f}, {0.32f, 0.68f}, 0.035f));
            handle = Union(handle, Segment(p, {0.32f, 0.68f}, {0.78f, 0.68f}, 0.035f));
            float wheels = Union(Circle(p, {0.38f, 0.82f}, 0.07f), Circle(p, {0.72f, 0.82f}, 0.07f));
            return Union(Union(basket, handle), wheels);
        }
        case I::Trophy: {
            float cup = Union(Polygon(p, {{0.3f, 0.16f}, {0.7f, 0.16f}, {0.66f, 0.42f}, {0.34f, 0.42f}}),
                              Circle(p, {0.5f, 0.38f}, 0.17f));
            cup = Cut(cup, RoundBox(p, {0.5f, 0.1f}, {0.3f, 0.06f}, 0.0f));
            float handles = Union(Ring(p, {0.29f, 0.3f}, 0.1f, 0.05f), Ring(p, {0.71f, 0.3f}, 0.1f, 0.05f));
            handles = Cut(handles, RoundBox(p, {0.5f, 0.3f}, {0.2f, 0.2f}, 0.0f));
            float stem = RoundBox(p, {0.5f, 0.63f}, {0.05f, 0.1f}, 0.01f);
            float base = RoundBox(p, {0.5f, 0.8f}, {0.2f, 0.06f}, 0.03f);
            return Union(Union(cup, handles), Union(stem, base));
        }
        case I::Check:
            return Union(Segment(p, {0.22f, 0.52f}, {0.42f, 0.72f}, 0.07f),
                         Segment(p, {0.42f, 0.72f}, {0.8f, 0.3f}, 0.07f));
        case I::Lock: {
            float body = RoundBox(p, {0.5f, 0.64f}, {0.27f, 0.2f}, 0.05f);
            float shackle = Both(Ring(p, {0.5f, 0.4f}, 0.16f, 0.07f), p.y - 0.46f);
            float hole = Union(Circle(p, {0.5f, 0.6f}, 0.055f), RoundBox(p, {0.5f, 0.7f}, {0.025f, 0.07f}, 0.01f));
            return Cut(Union(body, shackle), hole);
        }
        case I::Close:
            return Union(Segment(p, {0.26f, 0.26f}, {0.74f, 0.74f}, 0.075f),
                         Segment(p, {0.74f, 0.26f}, {0.26f, 0.74f}, 0.075f));
        case I::Back:
            return Union(Segment(p, {0.62f, 0.2f}, {0.32f, 0.5f}, 0.075f),
                         Segment(p, {0.32f, 0.5f}, {0.62f, 0.8f}, 0.075f));
        case I::Home: {
            float roof = Polygon(p, {{0.5f, 0.14f}, {0.9f, 0.5f}, {0.1f, 0.5f}}) - 0.02f;
            float body = RoundBox(p, {0.5f, 0.64f}, {0.27f, 0.2f}, 0.02f);
            return Cut(Union(roof, body), RoundBox(p, {0.5f, 0.74f}, {0.07f, 0.13f}, 0.02f));
        }
        case I::Gift: {
            float box = Union(RoundBox(p, {0.5f, 0.65f}, {0.3f, 0.21f}, 0.03f),
                              RoundBox(p, {0.5f, 0.38f}, {0.36f, 0.08f}, 0.03f));
            box = Cut(box, RoundBox(p, {0.5f, 0.6f}, {0.035f, 0.4f}, 0.0f));
            box = Cut(box, RoundBox(p, {0.5f, 0.47f}, {0.4f, 0.018f}, 0.0f));
            float bow = Union(Ring(p, {0.4f, 0.22f}, 0.085f, 0.045f), Ring(p, {0.6f, 0.22f}, 0.085f, 0.045f));
            return Union(box, Both(bow, p.y - 0.29f));
        }
        case I::Sound:
        case I::SoundOff: {
            float spk = Polygon(p, {{0.12f, 0.38f}, {0.28f, 0.38f}, {0.48f, 0.2f}, {0.48f, 0.8f}, {0.28f, 0.62f},
                                    {0.12f, 0.62f}}) - 0.02f;
            if (icon == I::SoundOff)
                return Union(spk, Union(Segment(p, {0.6f, 0.38f}, {0.84f, 0.62f}, 0.045f),
                                        Segment(p, {0.84f, 0.38f}, {0.6f, 0.62f}, 0.045f)));
            float waves = Union(Ring(p, {0.46f, 0.5f}, 0.16f, 0.055f), Ring(p, {0.46f, 0.5f}, 0.3f, 0.055f));
            return Union(spk, Both(waves, 0.56f - p.x));
        }
        case I::Music: {
            float heads = Union(Circle(p, {0.31f, 0.74f}, 0.1f), Circle(p, {0.71f, 0.66f}, 0.1f));
            float stems = Union(Segment(p, {0.39f, 0.74f}, {0.39f, 0.24f}, 0.03f),
                                Segment(p, {0.79f, 0.66f}, {0.79f, 0.16f}, 0.03f));
            float beam = Polygon(p, {{0.36f, 0.22f}, {0.82f, 0.13f}, {0.82f, 0.27f}, {0.36f, 0.36f}});
            return Union(heads, Union(stems, beam));
        }
        case I::Vibrate:
        case I::VibrateOff: {
            float phone = std::fabs(RoundBox(p, c, {0.15f, 0.28f}, 0.05f)) - 0.03f;
            phone = Union(phone, Circle(p, {0.5f, 0.68f}, 0.03f));
            if (icon == I::VibrateOff) return Union(phone, Segment(p, {0.18f, 0.18f}, {0.82f, 0.82f}, 0.045f));
            float waves = Union(Segment(p, {0.22f, 0.38f}, {0.22f, 0.62f}, 0.03f),
                                Segment(p, {0.78f, 0.38f}, {0.78f, 0.62f}, 0.03f));
            waves = Union(waves, Union(Segment(p, {0.1f, 0.43f}, {0.1f, 0.57f}, 0.03f),
                                       Segment(p, {0.9f, 0.43f}, {0.9f, 0.57f}, 0.03f)));
            return Union(phone, waves);
        }
        case I::Plus:
            return Union(Segment(p, {0.5f, 0.2f}, {0.5f, 0.8f}, 0.075f), Segment(p, {0.2f, 0.5f}, {0.8f, 0.5f}, 0.075f));
        case I::Star:
            return Polygon(p, StarPoints({0.5f, 0.53f}, 0.42f, 0.19f, 5)) - 0.02f;
        case I::Video: {
            float frame = std::fabs(RoundBox(p, c, {0.38f, 0.28f}, 0.08f)) - 0.035f;
            return Union(frame, Polygon(p, {{0.42f, 0.36f}, {0.42f, 0.64f}, {0.64f, 0.5f}}) - 0.015f);
        }
    }
    return 1.0f;
}

}  // namespace

SpritePtr SpriteFactory::RoundedRect(int w, int h, float radius, glm::vec4 fill, float border, glm::vec4 bc) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    std::string key = Key("rrect", {float(w), float(h), radius, border}) + ColorKey(fill) + ColorKey(bc);
    if (auto s = Cached(key)) return s;
    Painter p(w, h);
    const V c(w * 0.5f, h * 0.5f), half(w * 0.5f, h * 0.5f);
    if (border > 0.0f) {
        p.Fill([&](V q) { return RoundBox(q, c, half, radius); }, bc, 1.0f);
        float innerR = std::max(0.0f, radius - border);
        p.Fill([&](V q) { return RoundBox(q, c, half - V(border), innerR); }, fill, 1.0f);
    } else {
        p.Fill([&](V q) { return RoundBox(q, c, half, radius); }, fill, 1.0f);
    }
    float slice = std::min(std::ceil(std::max(radius, border)) + 1.0f, std::floor(std::min(w, h) * 0.5f));
    return Make(key, p, slice);
}

SpritePtr SpriteFactory::Circle(int d, glm::vec4 color, float border, glm::vec4 bc) {
    d = std::max(d, 1);
    std::string key = Key("circle", {float(d), border}) + ColorKey(color) + ColorKey(bc);
    if (auto s = Cached(key)) return s;
    Painter p(d, d);
    const V c(d * 0.5f);
    const float r = d * 0.5f;
    if (border > 0.0f) p.Fill([&](V q) { return eng::Circle(q, c, r); }, bc, 1.0f);
    p.Fill([&](V q) { return eng::Circle(q, c, r - std::max(border, 0.0f)); }, color, 1.0f);
    return Make(key, p);
}

SpritePtr SpriteFactory::Ring(int d, float t, glm::vec4 color) {
    d = std::max(d, 1);
    std::string key = Key("ring", {float(d), t}) + ColorKey(color);
    if (auto s = Cached(key)) return s;
    Painter p(d, d);
    const V c(d * 0.5f);
    p.Fill([&](V q) { return eng::Ring(q, c, d * 0.5f - t * 0.5f - 0.5f, t); }, color, 1.0f);
    return Make(key, p);
}

SpritePtr SpriteFactory::Gradient(int w, int h, glm::vec4 from, glm::vec4 to, bool vertical) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    std::string key = Key("grad", {float(w), float(h), float(vertical)}) + ColorKey(from) + ColorKey(to);
    if (auto s = Cached(key)) return s;
    Painter p(w, h);
    const float len = vertical ? h : w;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float t = len <= 1 ? 0.0f : ((vertical ? y : x) + 0.5f) / len;
            p.px[static_cast<size_t>(y) * w + x] = glm::mix(from, to, std::clamp(t, 0.0f, 1.0f));
        }
    return Make(key, p);
}

SpritePtr SpriteFactory::Star(int size, glm::vec4 color, int points, float inner) {
    size = std::max(size, 1);
    points = std::max(points, 3);
    std::string key = Key("star", {float(size), float(points), inner}) + ColorKey(color);
    if (auto s = Cached(key)) return s;
    Painter p(size, size);
    auto pts = StarPoints({0.5f, 0.52f}, 0.47f, 0.47f * inner, points);
    p.Fill([&](V q) { return Polygon(q, pts); }, color, static_cast<float>(size));
    return Make(key, p);
}

SpritePtr SpriteFactory::Coin(int size) {
    size = std::max(size, 4);
    std::string key = Key("coin", {float(size)});
    if (auto s = Cached(key)) return s;
    Painter p(size, size);
    const V c(0.5f);
    const float u = static_cast<float>(size);
    p.Fill([&](V q) { return eng::Circle(q, c, 0.48f); }, Hex(0xB86E00), u);  // dark rim
    p.Fill([&](V q) { return eng::Circle(q, c, 0.43f); },
           [](V q) { return glm::mix(Hex(0xFFE066), Hex(0xF2A000), std::clamp(q.y * 1.3f - 0.1f, 0.0f, 1.0f)); }, u);
    p.Fill([&](V q) { return eng::Ring(q, c, 0.34f, 0.025f); }, Hex(0xD98C00), u);
    auto pts = StarPoints({0.5f, 0.52f}, 0.22f, 0.1f, 5);
    p.Fill([&](V q) { return Polygon(q, pts) - 0.01f; }, Hex(0xFFF1B0), u);
    // A soft highlight towards the top left.
    p.Fill([&](V q) { return Both(eng::Ring(q, c, 0.39f, 0.035f), q.x + q.y - 0.62f); }, Hex(0xFFFFFF, 0.55f), u);
    return Make(key, p);
}

SpritePtr SpriteFactory::Gem(int size) {
    size = std::max(size, 4);
    std::string key = Key("gem", {float(size)});
    if (auto s = Cached(key)) return s;
    Painter p(size, size);
    const float u = static_cast<float>(size);
    const std::vector<V> body = {{0.28f, 0.18f}, {0.72f, 0.18f}, {0.92f, 0.4f}, {0.5f, 0.88f}, {0.08f, 0.4f}};
    p.Fill([&](V q) { return Polygon(q, body); }, Hex(0x0E6FA8), u);  // outline
    const std::vector<V> in = {{0.3f, 0.22f}, {0.7f, 0.22f}, {0.87f, 0.41f}, {0.5f, 0.83f}, {0.13f, 0.41f}};
    p.Fill([&](V q) { return Polygon(q, in); }, Hex(0x33C3F5), u);
    p.Fill([&](V q) { return Polygon(q, {{0.3f, 0.22f}, {0.7f, 0.22f}, {0.87f, 0.41f}, {0.13f, 0.41f}}); },
           Hex(0x8FE3FF), u);
    p.Fill([&](V q) { return Polygon(q, {{0.4f, 0.22f}, {0.6f, 0.22f}, {0.66f, 0.41f}, {0.34f, 0.41f}}); },
           Hex(0xD4F6FF), u);
    p.Fill([&](V q) { return Polygon(q, {{0.5f, 0.41f}, {0.87f, 0.41f}, {0.5f, 0.83f}}); }, Hex(0x1E9BD6), u);
    p.Fill([&](V q) { return Polygon(q, {{0.34f, 0.41f}, {0.66f, 0.41f}, {0.5f, 0.83f}}); }, Hex(0x4FD0FA), u);
    p.Fill([&](V q) { return Segment(q, {0.22f, 0.36f}, {0.3f, 0.27f}, 0.018f); }, Hex(0xFFFFFF, 0.8f), u);
    return Make(key, p);
}

SpritePtr SpriteFactory::MakeIcon(Icon icon, int size, glm::vec4 color) {
    size = std::max(size, 4);
    std::string key = Key("icon", {float(static_cast<int>(icon)), float(size)}) + ColorKey(color);
    if (auto s = Cached(key)) return s;
    Painter p(size, size);
    p.Fill([icon](V q) { return IconShape(icon, q); }, color, static_cast<float>(size));
    return Make(key, p);
}

void SpriteFactory::ClearCache() { Cache().clear(); }

}  // namespace eng
