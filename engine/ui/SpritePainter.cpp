#include "engine/ui/SpritePainter.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace eng {

namespace sdf {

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

void SpritePainter::Fill(const Sdf& sdf, const std::function<glm::vec4(V)>& color, float unit) {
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

void SpritePainter::Fill(const Sdf& sdf, glm::vec4 color, float unit) {
    Fill(sdf, [color](V) { return color; }, unit);
}

void SpritePainter::WriteTo(Image& image) const {
    image.pixels.resize(px.size() * 4);
    for (size_t i = 0; i < px.size(); ++i)
        for (int c = 0; c < 4; ++c)
            image.pixels[i * 4 + c] = static_cast<uint8_t>(std::clamp(px[i][c], 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace eng
