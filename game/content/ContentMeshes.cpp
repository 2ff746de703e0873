/*
 * Builds meshes and images in memory from plain numbers, with no asset files involved. Mesh work
 * funnels into the AppendPart overload without a colour: the coloured overload paints a copy
 * first, and AppendRadial calls that one once per copy with a turned transform. The generators
 * fill a new mesh or image and hand it back named, ready to be drawn or used as a part. The
 * textures compute their pixels directly from coordinates, except the rain, which draws streaks
 * from a seeded generator. Nothing is kept between calls, so equal arguments give equal results.
 */
#include "game/content/ContentMeshes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

// Adding 0.5 before the cast rounds to nearest instead of down: 0.5 becomes 128, and 1.0 becomes
// 255.5, which truncates to 255. The clamp comes first because casting an out-of-range float to a
// byte is undefined.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Lattice value in [0, 1] for a cell of a grid that wraps every `period` cells.
float Lattice(int x, int y, int period, uint32_t seed) {
    // C++ keeps the sign of the dividend in %, so the second step lifts negative cells back into
    // range: with period 4, x = -1 gives -1 + 4 = 3. The period must not be 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Unsigned arithmetic, because these products overflow and only unsigned overflow has a
    // defined wrap. The same cell, period and seed therefore give the same value.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// Blends the four lattice values around a point. A right or lower neighbour may lie at x0 + 1 ==
// period, which Lattice wraps to cell 0, and that makes the two edges of a texture meet.
float SmoothNoise(float x, float y, int period, uint32_t seed) {
    // Uses floor and not a plain cast, which would round -0.5 to 0 and leave a negative fraction.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Eases the fraction so that its slope is 0 at both ends, which hides creases along the cell
    // lines: 0.25 becomes 0.0625 * 2.5 = 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
    float c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
    return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy);
}

}  // namespace

// The matrices multiply as translation * rotation * scale, so a vertex is scaled first, then
// rotated, then moved. The scale thus acts along the part's own axes and leaves the position
// unscaled.
glm::mat4 ContentMesh::Place(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = m * glm::mat4_cast(eng::EulerDegrees(eulerDegrees));
    return glm::scale(m, scale);
}

void ContentMesh::AppendPart(eng::Mesh& dst, const eng::Mesh& part, const glm::mat4& xf, const glm::vec4& color) {
    // Painting works on a copy because the same part may be appended again in another colour.
    eng::Mesh painted = part;
    painted.SetColor(color);
    AppendPart(dst, painted, xf);
}

void ContentMesh::AppendPart(eng::Mesh& dst, const eng::Mesh& part, const glm::mat4& xf) {
    eng::Mesh moved = part;
    // Must come before the transform, since the loop below reads one normal per position.
    if (moved.normals.size() != moved.positions.size()) moved.RecalculateNormals();
    // Normals need the inverse transpose to stay perpendicular under uneven scale: a scale of (2,
    // 1, 1) turns the normal (1, 1, 0) into (0.5, 1, 0). The transform must be invertible, so no
    // scale axis may be 0.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(xf)));
    for (size_t i = 0; i < moved.positions.size(); ++i) {
        moved.positions[i] = glm::vec3(xf * glm::vec4(moved.positions[i], 1.0f));
        glm::vec3 n = nm * moved.normals[i];
        float len = glm::length(n);
        // A normal too short to normalise becomes straight up instead of dividing by almost 0.
        moved.normals[i] = len > 1e-8f ? n / len : glm::vec3(0, 1, 0);
    }
    // A mirroring transform turns the winding inside out.
    if (glm::determinant(glm::mat3(xf)) < 0.0f)
        for (size_t i = 0; i + 2 < moved.indices.size(); i += 3) std::swap(moved.indices[i + 1], moved.indices[i + 2]);
    // A colour list of the wrong length counts as none, so a partly coloured part turns white as a
    // whole.
    if (moved.colors.size() != moved.positions.size()) moved.SetColor(glm::vec4(1.0f));
    dst.Append(moved);
}

void ContentMesh::AppendRadial(eng::Mesh& dst, const eng::Mesh& part, int count, const glm::mat4& local,
                               const glm::vec4& color, float startDegrees) {
    for (int i = 0; i < count; ++i) {
        // Four copies from 45 degrees stand at 45, 135, 225 and 315. A count of 0 or less skips
        // the loop, so the division never sees 0.
        float yaw = startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(count);
        // The local transform stands on the right and applies first; an offset in it becomes the
        // distance from the axis around which the copy is swung.
        AppendPart(dst, part, Place({0, 0, 0}, {0, yaw, 0}) * local, color);
    }
}

eng::MeshPtr ContentMesh::Cone(float radius, float height, int segments) {
    auto m = eng::Mesh::Lathe({{radius, 0.0f}, {0.0f, height}}, segments);
    m->name = "Cone";
    return m;
}

eng::MeshPtr ContentMesh::GradientTube(float radius, float height, int segments, const glm::vec4& bottom,
                                       const glm::vec4& top, int rows) {
    auto m = std::make_shared<eng::Mesh>();
    segments = std::max(3, segments);
    rows = std::max(1, rows);
    for (int r = 0; r <= rows; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rows);
        // Runs one past the last segment: the first and last columns share a position but differ
        // in u, so the texture does not run backwards across the seam.
        for (int j = 0; j <= segments; ++j) {
            float t = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
            m->positions.push_back({radius * std::cos(t), height * v, radius * std::sin(t)});
            m->normals.push_back({std::cos(t), 0.0f, std::sin(t)});
            // u reaches 8 after a full turn, so a repeating texture shows eight times around the
            // tube.
            m->uvs.push_back({static_cast<float>(j) / static_cast<float>(segments) * 8.0f, v});
            m->colors.push_back(glm::mix(bottom, top, v));
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rows; ++r)
        for (int j = 0; j < segments; ++j) {
            // Corners a and c lie on the lower ring, b and d above them. With 4 segments the
            // stride is 5, so r = 1, j = 2 gives a = 7, b = 12, c = 8, d = 13. The order a, b, c
            // faces outward, like the normals.
            uint32_t a = static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(j), b = a + stride, c = a + 1, d = b + 1;
            m->indices.insert(m->indices.end(), {a, b, c, c, b, d});
        }
    m->name = "GradientTube";
    return m;
}

eng::MeshPtr ContentMesh::GlowAnnulus(float inner, float outer, int segments, const glm::vec4& color) {
    auto m = std::make_shared<eng::Mesh>();
    segments = std::max(3, segments);
    // Three rings are the fewest that can show a peak: with only the two edges, both clear,
    // nothing would be visible between them.
    const float radii[3] = {inner, 0.5f * (inner + outer), outer};
    const float alpha[3] = {0.0f, 1.0f, 0.0f};
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j <= segments; ++j) {
            float t = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
            m->positions.push_back({radii[r] * std::cos(t), 0.0f, radii[r] * std::sin(t)});
            m->normals.push_back({0, 1, 0});
            m->uvs.push_back({static_cast<float>(j) / static_cast<float>(segments), static_cast<float>(r) * 0.5f});
            m->colors.push_back({color.r, color.g, color.b, color.a * alpha[r]});
        }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < 2; ++r)
        for (int j = 0; j < segments; ++j) {
            uint32_t a = r * stride + static_cast<uint32_t>(j), b = a + stride, c = a + 1, d = b + 1;
            m->indices.insert(m->indices.end(), {a, c, b, c, d, b});  // facing +Y
        }
    m->name = "GlowAnnulus";
    return m;
}

eng::MeshPtr ContentMesh::Faceted(const eng::Mesh& src) {
    auto m = std::make_shared<eng::Mesh>();
    // Colours are carried over only when there is one per vertex. Texture coordinates are not
    // copied.
    bool colored = src.colors.size() == src.positions.size();
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
        glm::vec3 p[3];
        for (int k = 0; k < 3; ++k) p[k] = src.positions[src.indices[i + k]];
        glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
        float len = glm::length(n);
        // The cross product is twice the triangle's area, so triangles with coinciding or
        // collinear corners have no usable normal and are dropped.
        if (len < 1e-10f) continue;
        n /= len;
        for (int k = 0; k < 3; ++k) {
            // Taken before the push, so the size is the index of the vertex about to be added.
            m->indices.push_back(static_cast<uint32_t>(m->positions.size()));
            m->positions.push_back(p[k]);
            m->normals.push_back(n);
            if (colored) m->colors.push_back(src.colors[src.indices[i + k]]);
        }
    }
    m->name = src.name + " (faceted)";
    return m;
}

eng::ImagePtr ContentMesh::NoiseTexture(int size, uint32_t seed, float lo, float hi, int octaves) {
    auto img = std::make_shared<eng::Image>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float sum = 0.0f, amp = 1.0f, norm = 0.0f;
            int period = 4;
            for (int o = 0; o < octaves; ++o) {
                // Maps the image width onto exactly one period, so the column after the last would
                // equal the first. At size 256 and period 4, x = 64 lands on cell 1.
                float fx = static_cast<float>(x) * static_cast<float>(period) / static_cast<float>(size);
                float fy = static_cast<float>(y) * static_cast<float>(period) / static_cast<float>(size);
                // Each octave gets its own seed so that the finer grids do not repeat the coarse
                // pattern.
                sum += amp * SmoothNoise(fx, fy, period, seed + static_cast<uint32_t>(o) * 7919u);
                norm += amp;
                amp *= 0.5f;
                period *= 2;
            }
            // Dividing by the summed weights keeps the noise in 0..1: four octaves weigh 1 + 0.5 +
            // 0.25 + 0.125 = 1.875. At least one octave is needed, or this divides 0 by 0.
            uint8_t g = ToByte(glm::mix(lo, hi, sum / norm));
            uint8_t* px = img->At(x, y);
            px[0] = px[1] = px[2] = g;
            px[3] = 255;
        }
    img->name = "noise";
    return img;
}

eng::ImagePtr ContentMesh::BandTexture(int width, int height, int bands, float duty) {
    auto img = std::make_shared<eng::Image>(width, height);
    for (int y = 0; y < height; ++y) {
        // Position within the current band, 0 to 1. A whole number of bands lets the texture
        // repeat vertically without a cut.
        float v = std::fmod(static_cast<float>(y) / static_cast<float>(height) * static_cast<float>(bands), 1.0f);
        float d = std::abs(v - 0.5f) * 2.0f;  // 0 at a band's centre line
        // With height 128, 6 bands and duty 0.35, row 10 has v = 0.469 and d = 0.0625, so k = 0.82
        // and the grey is 201. Outside the line k is 0 and the grey stays at 0.35, not black.
        float k = std::clamp(1.0f - d / std::max(duty, 1e-3f), 0.0f, 1.0f);
        uint8_t g = ToByte(0.35f + 0.65f * k * k);
        for (int x = 0; x < width; ++x) {
            uint8_t* px = img->At(x, y);
            px[0] = px[1] = px[2] = g;
            px[3] = 255;
        }
    }
    img->name = "bands";
    return img;
}

eng::ImagePtr ContentMesh::GlowTexture(int size, float hardness) {
    auto img = std::make_shared<eng::Image>(size, size);
    // The centre lies between pixels for an even size (31.5 for 64), which keeps the spot
    // symmetric. The size must be above 1, since c is a divisor.
    float c = (static_cast<float>(size) - 1.0f) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = glm::length(glm::vec2(static_cast<float>(x) - c, static_cast<float>(y) - c)) / c;
            // The clamp makes the corners, where d exceeds 1, fully clear. Halfway out, hardness 2
            // gives 0.25; a higher value draws the spot tighter.
            float a = std::pow(std::clamp(1.0f - d, 0.0f, 1.0f), hardness);
            uint8_t* px = img->At(x, y);
            px[0] = px[1] = px[2] = 255;
            px[3] = ToByte(a);
        }
    img->name = "glow";
    return img;
}

eng::ImagePtr ContentMesh::RingsTexture(int size, int rings, float lo, float hi) {
    auto img = std::make_shared<eng::Image>(size, size);
    float c = (static_cast<float>(size) - 1.0f) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = glm::length(glm::vec2(static_cast<float>(x) - c, static_cast<float>(y) - c)) / c;
            // With 4 rings, d = 0.125 gives band = 0.5, where the line is brightest; it has faded
            // out 1/14 of a band to either side.
            float band = std::fmod(d * static_cast<float>(rings), 1.0f);
            // Thin bright lines at every band edge over a soft radial shade.
            float line = std::clamp(1.0f - std::abs(band - 0.5f) * 14.0f, 0.0f, 1.0f);
            // Between lines the grey sits 55% of the way from lo to hi, and on a line it reaches
            // hi. The last factor darkens outwards, by 18% at d = 1, and goes on into the corners.
            float g = glm::mix(lo, hi, 0.55f + 0.45f * line) * (1.0f - 0.18f * d);
            uint8_t* px = img->At(x, y);
            px[0] = px[1] = px[2] = ToByte(g);
            px[3] = 255;
        }
    img->name = "rings";
    return img;
}

eng::ImagePtr ContentMesh::RainTexture(int width, int height, int count, uint32_t seed) {
    auto img = std::make_shared<eng::Image>(width, height);
    uint32_t state = seed * 747796405u + 2891336453u;
    // Yields 0 to 1, both included, and advances the captured state. The order of the calls below
    // decides what each streak gets, so reordering them changes the picture for a given seed.
    auto next = [&state] {
        state = state * 747796405u + 2891336453u;
        uint32_t w = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
        return static_cast<float>(((w >> 22u) ^ w) & 0xFFFFu) / 65535.0f;
    };
    for (int i = 0; i < count; ++i) {
        // The modulo catches a draw of exactly 1, which would otherwise give x = width, one past
        // the last column.
        int x = static_cast<int>(next() * static_cast<float>(width)) % width;
        int len = static_cast<int>(height * (0.12f + 0.2f * next()));
        int y0 = static_cast<int>(next() * static_cast<float>(height));
        float bright = 0.5f + 0.5f * next();
        for (int k = 0; k < len; ++k) {
            // Streaks running off the bottom go on at the top, so the sheet can scroll vertically
            // without a seam.
            int y = (y0 + k) % height;
            // Half a sine wave fades both ends of the streak. A length of 0 never enters the loop,
            // so the division is sound.
            float a = bright * std::sin(3.14159f * static_cast<float>(k) / static_cast<float>(len));
            uint8_t* px = img->At(x, y);
            px[0] = px[1] = px[2] = 255;
            // Keeps the stronger alpha where streaks overlap, so a faint end does not cut a gap
            // into a bright one.
            px[3] = std::max(px[3], ToByte(a));
        }
    }
    img->name = "rain";
    return img;
}
