#pragma once
#include <algorithm>
#include <glm/glm.hpp>

namespace eng {

// An axis-aligned rectangle. In canvas units y runs up (origin bottom left);
// in screen pixels y runs down (origin top left). Which one is meant is said
// where a rectangle is returned.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    UiRect Intersect(const UiRect& o) const {
        UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }
    bool operator==(const UiRect&) const = default;
};

// Scale and offset per axis: p' = scale * p + offset. UI scale pops compose
// through the hierarchy this way.
struct UiAffine {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};

    glm::vec2 Apply(glm::vec2 p) const { return scale * p + offset; }
    UiRect Apply(const UiRect& r) const {
        glm::vec2 a = Apply(r.min), b = Apply(r.max);
        return {glm::min(a, b), glm::max(a, b)};
    }
    glm::vec2 Inverse(glm::vec2 p) const {
        return {scale.x != 0 ? (p.x - offset.x) / scale.x : 0.0f, scale.y != 0 ? (p.y - offset.y) / scale.y : 0.0f};
    }
    // (a * b)(p) == a(b(p))
    UiAffine operator*(const UiAffine& inner) const { return {scale * inner.scale, scale * inner.offset + offset}; }
    static UiAffine ScaleAbout(glm::vec2 center, glm::vec2 k) { return {k, center - k * center}; }
};

}  // namespace eng
