/*
 * Builds triangle meshes for basic solids and flat shapes, and edits their vertex streams. Round
 * solids come from LatheImpl, which sweeps a profile of (radius, height) points around the Y axis:
 * AddRing lays two rings of vertices per profile segment and AddFlat closes open ends; Disc and
 * the flat Ring use AddFlat alone. The builders order each triangle a, b, c so that cross(b - a, c
 * - a) points the way the surface faces, the same rule RecalculateNormals uses.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace eng {

// Sums the face normals at each vertex, so vertices shared by several triangles end up smooth,
// while duplicated ones keep a hard edge. Every index must be below positions.size().
void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);  // area weighted
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // A vertex in no triangle, or only in degenerate ones, has no direction; it gets +Y
        // instead of a division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    ++version;
}

void Mesh::SetColor(const glm::vec4& color) {
    colors.assign(positions.size(), color);
    ++version;
}

void Mesh::Append(const Mesh& o) {
    // Taken before the insert: with 4 vertices already here, index 2 of the other mesh becomes 6.
    auto base = static_cast<uint32_t>(positions.size());
    // Keep the optional streams aligned with the positions.
    if (!o.uvs.empty() || !uvs.empty()) uvs.resize(positions.size(), glm::vec2(0.0f));
    if (!o.colors.empty() || !colors.empty()) colors.resize(positions.size(), glm::vec4(1.0f));
    if (normals.size() != positions.size()) RecalculateNormals();
    positions.insert(positions.end(), o.positions.begin(), o.positions.end());
    if (o.normals.size() == o.positions.size()) {
        normals.insert(normals.end(), o.normals.begin(), o.normals.end());
    } else {
        Mesh copy = o;
        copy.RecalculateNormals();
        normals.insert(normals.end(), copy.normals.begin(), copy.normals.end());
    }
    if (!uvs.empty()) {
        if (o.uvs.size() == o.positions.size()) uvs.insert(uvs.end(), o.uvs.begin(), o.uvs.end());
        else uvs.resize(positions.size(), glm::vec2(0.0f));
    }
    if (!colors.empty()) {
        if (o.colors.size() == o.positions.size()) colors.insert(colors.end(), o.colors.begin(), o.colors.end());
        else colors.resize(positions.size(), glm::vec4(1.0f));
    }
    for (uint32_t i : o.indices) indices.push_back(base + i);
    ++version;
}

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

// Outward normal of a profile segment in (radius, height) terms.
glm::vec2 SegmentNormal(glm::vec2 a, glm::vec2 b) {
    // Turns the direction a quarter clockwise: a rising wall (0, 1) gives (1, 0), away from the
    // axis, and a falling one faces inward. The points must differ, or the normalize divides by
    // zero.
    glm::vec2 d = b - a;
    return glm::normalize(glm::vec2(d.y, -d.x));
}

// Adds segments + 1 vertices: the last lies on the first but has u 1 instead of 0, so the texture
// wraps without a reversed strip.
void AddRing(Mesh& m, float radius, float y, glm::vec2 n2, float v, int segments) {
    for (int j = 0; j <= segments; ++j) {
        float t = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
        float c = std::cos(t), s = std::sin(t);
        m.positions.push_back({radius * c, y, radius * s});
        m.normals.push_back(glm::normalize(glm::vec3(n2.x * c, n2.y, n2.x * s)));
        m.uvs.push_back({static_cast<float>(j) / static_cast<float>(segments), v});
    }
}

// A flat disc (or annulus when inner > 0) at height y facing +Y or -Y. Planar
// uvs (the disc seen from above), or radial ones: u around, v from inner to outer.
void AddFlat(Mesh& m, float inner, float outer, float y, bool up, int segments, bool radialUv = false) {
    auto base = static_cast<uint32_t>(m.positions.size());
    glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    for (int j = 0; j <= segments; ++j) {
        float t = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
        float c = std::cos(t), s = std::sin(t);
        m.positions.push_back({inner * c, y, inner * s});
        m.positions.push_back({outer * c, y, outer * s});
        for (float r : {inner, outer}) {
            m.normals.push_back(n);
            // Scales the planar uvs to the outer edge: with inner 1 and outer 2, k is 0.5 on the
            // inner edge, so at angle 0 u is 0.75 there and 1 outside.
            float k = outer > 0 ? r / outer : 0.0f;
            if (radialUv) m.uvs.push_back({static_cast<float>(j) / segments, r == inner ? 0.0f : 1.0f});
            else m.uvs.push_back({0.5f + 0.5f * k * c, 0.5f + 0.5f * k * s});
        }
    }
    for (int j = 0; j < segments; ++j) {
        // Vertices lie in inner, outer pairs: for j = 3 and base 0 these are 6, 7, 8 and 9.
        uint32_t i0 = base + 2 * j, o0 = i0 + 1, i1 = i0 + 2, o1 = i0 + 3;
        if (up) m.indices.insert(m.indices.end(), {i0, o1, o0});
        else m.indices.insert(m.indices.end(), {i0, o0, o1});
        if (inner <= 0.0f) continue;  // a full disc: the inner edge is one point
        if (up) m.indices.insert(m.indices.end(), {i0, i1, o1});
        else m.indices.insert(m.indices.end(), {i0, o1, i1});
    }
}

// Gives each profile segment its own two rings, so a sharp corner can hold two normals at one
// place. A profile running upward faces outward; caps closes the ends that are off the axis.
MeshPtr LatheImpl(std::vector<glm::vec2> profile, int segments, bool caps) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    // Drop repeated points: they have no direction.
    profile.erase(std::unique(profile.begin(), profile.end(),
                              [](glm::vec2 a, glm::vec2 b) { return glm::length(b - a) < 1e-6f; }),
                  profile.end());
    const size_t n = profile.size();
    // A single point has no segment; returning the empty mesh also keeps total above zero for the
    // divisions below.
    if (n < 2) return m;

    std::vector<glm::vec2> segN(n - 1);
    float total = 0.0f;
    for (size_t s = 0; s + 1 < n; ++s) {
        segN[s] = SegmentNormal(profile[s], profile[s + 1]);
        total += glm::length(profile[s + 1] - profile[s]);
    }
    // Corners of up to 40 degrees are shaded smooth; a cylinder's 90 degree rim stays sharp.
    const float smoothCos = std::cos(glm::radians(40.0f));
    auto vertexNormal = [&](size_t seg, size_t vertex) {
        // The normal at one end of a segment: averaged with the neighbour when the corner is soft.
        size_t other = vertex == seg ? seg - 1 : seg + 1;
        // For seg 0, other has wrapped round to a huge value, so hasOther must be tested before it
        // indexes segN.
        bool hasOther = vertex == seg ? seg > 0 : seg + 1 < n - 1;
        if (hasOther && glm::dot(segN[seg], segN[other]) >= smoothCos)
            return glm::normalize(segN[seg] + segN[other]);
        return segN[seg];
    };

    // v follows the distance along the profile: for a cylinder of radius 1 and height 2 the
    // segments measure 1, 2 and 1, giving v 0, 0.25, 0.75 and 1.
    float run = 0.0f;
    for (size_t s = 0; s + 1 < n; ++s) {
        float len = glm::length(profile[s + 1] - profile[s]);
        auto base = static_cast<uint32_t>(m->positions.size());
        AddRing(*m, profile[s].x, profile[s].y, vertexNormal(s, s), run / total, segments);
        run += len;
        AddRing(*m, profile[s + 1].x, profile[s + 1].y, vertexNormal(s, s + 1), run / total, segments);
        const auto stride = static_cast<uint32_t>(segments + 1);
        for (int j = 0; j < segments; ++j) {
            // With 8 segments the stride is 9: for base 0 and j = 2, a, b, c, d are 2, 11, 3, 12.
            uint32_t a = base + j, b = a + stride, c = a + 1, d = b + 1;  // a: bottom, b: top
            m->indices.insert(m->indices.end(), {a, b, c, c, b, d});
        }
    }
    if (caps) {
        if (profile.front().x > 1e-6f)
            AddFlat(*m, 0.0f, profile.front().x, profile.front().y, profile[0].y > profile[1].y, segments);
        if (profile.back().x > 1e-6f)
            AddFlat(*m, 0.0f, profile.back().x, profile.back().y, profile[n - 1].y >= profile[n - 2].y, segments);
    }
    return m;
}

}  // namespace

MeshPtr Mesh::Lathe(const std::vector<glm::vec2>& profile, int segments) {
    auto m = LatheImpl(profile, segments, true);
    m->name = "Lathe";
    return m;
}

MeshPtr Mesh::Disc(float radius, int segments) {
    auto m = std::make_shared<Mesh>();
    AddFlat(*m, 0.0f, radius, 0.0f, true, std::max(3, segments));
    m->name = "Disc";
    return m;
}

MeshPtr Mesh::Ring(float inner, float outer, float height, int segments) {
    MeshPtr m;
    if (height <= 0.0f) {
        m = std::make_shared<Mesh>();
        AddFlat(*m, inner, outer, 0.0f, true, std::max(3, segments), true);
    } else {
        // The loop returns to its first point to form the inner wall, so no caps are needed. That
        // repeat survives the clean-up in LatheImpl, which removes only adjacent repeats.
        m = LatheImpl({{inner, 0}, {outer, 0}, {outer, height}, {inner, height}, {inner, 0}}, segments, false);
    }
    m->name = "Ring";
    return m;
}

MeshPtr Mesh::Cylinder(float radius, float height, int segments) {
    float h = height * 0.5f;
    // The profile starts and ends on the axis, so its first and last segments are the end discs
    // and no caps are asked for.
    auto m = LatheImpl({{0, -h}, {radius, -h}, {radius, h}, {0, h}}, segments, false);
    m->name = "Cylinder";
    return m;
}

MeshPtr Mesh::Sphere(float radius, int segments, int rings) {
    rings = std::max(2, rings);
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        float phi = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::sin(phi), -radius * std::cos(phi)});
    }
    // sin(pi) is not exactly 0 in floating point; this puts the poles on the axis.
    profile.front().x = profile.back().x = 0.0f;
    auto m = LatheImpl(profile, segments, false);
    // Replaces the lathe's normals by the true radial ones. Below 5 rings the corners pass 40
    // degrees (4 rings: 45) and would otherwise look faceted.
    for (size_t i = 0; i < m->positions.size(); ++i) {
        glm::vec3 p = m->positions[i];
        m->normals[i] = glm::length(p) > 1e-6f ? glm::normalize(p) : glm::vec3(0, p.y >= 0 ? 1 : -1, 0);
    }
    m->name = "Sphere";
    return m;
}

MeshPtr Mesh::Box(const glm::vec3& size) {
    auto m = std::make_shared<Mesh>();
    glm::vec3 h = size * 0.5f;
    struct Face { glm::vec3 n, u, v; };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    // Each face has 4 vertices of its own, so edges stay hard. For size (2, 4, 6) the +X face has
    // its centre at (1, 0, 0) and its first corner at (1, -2, -3).
    for (const Face& f : faces) {
        auto base = static_cast<uint32_t>(m->positions.size());
        glm::vec3 c = f.n * h, u = f.u * h, v = f.v * h;
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (glm::vec2 k : corners) {
            m->positions.push_back(c + u * k.x + v * k.y);
            m->normals.push_back(f.n);
            m->uvs.push_back({(k.x + 1) * 0.5f, (k.y + 1) * 0.5f});
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->name = "Box";
    return m;
}

MeshPtr Mesh::Plane(float width, float depth, int cells) {
    auto m = std::make_shared<Mesh>();
    cells = std::max(1, cells);
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(cells);
            float v = static_cast<float>(j) / static_cast<float>(cells);
            m->positions.push_back({(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth});
            m->normals.push_back({0, 1, 0});
            m->uvs.push_back({u, v});
        }
    }
    const auto row = static_cast<uint32_t>(cells + 1);
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // With 2 cells a row holds 3 vertices: j = 1, i = 0 gives a 3, b 4, d 6, c 7.
            uint32_t a = j * row + i, b = a + 1, d = a + row, c = d + 1;
            m->indices.insert(m->indices.end(), {a, c, b, a, d, c});
        }
    }
    m->name = "Plane";
    return m;
}

MeshPtr Mesh::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    float w = width * 0.5f, h = height * 0.5f;
    m->positions = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
    m->normals.assign(4, glm::vec3(0, 0, -1));
    // v runs downward, as in Image, so the top corners get 0.
    m->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    m->indices = {0, 2, 1, 0, 3, 2};
    m->name = "Quad";
    return m;
}

}  // namespace eng
