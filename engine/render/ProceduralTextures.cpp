#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace eng {

namespace {

void Put(Image& img, int x, int y, const glm::vec4& c) {
    uint8_t* p = img.At(x, y);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
}

// Value noise on a grid that wraps every `cells` cells, so the texture tiles.
class TileNoise {
public:
    TileNoise(int cells, uint32_t seed) : cells_(std::max(1, cells)), values_(static_cast<size_t>(cells_) * cells_) {
        uint32_t s = seed * 2654435761u + 12345u;
        for (float& v : values_) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            v = static_cast<float>(s & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
        }
    }
    // u, v in [0, 1): one period.
    float At(float u, float v) const {
        float x = u * cells_, y = v * cells_;
        int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        float fx = x - x0, fy = y - y0;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        auto g = [&](int i, int j) {
            i = ((i % cells_) + cells_) % cells_;
            j = ((j % cells_) + cells_) % cells_;
            return values_[static_cast<size_t>(j) * cells_ + i];
        };
        float a = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * fx;
        float b = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * fx;
        return a + (b - a) * fy;
    }

private:
    int cells_;
    std::vector<float> values_;
};

// A square image named `name` whose every pixel is `colorAt(r)`, r the distance of the pixel's
// centre from the image's middle (1 at the middle of an edge).
template <class ColorAt>
ImagePtr Radial(int size, const char* name, ColorAt colorAt) {
    auto img = std::make_shared<Image>(size, size);
    img->name = name;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            Put(*img, x, y, colorAt(std::sqrt(dx * dx + dy * dy)));
        }
    return img;
}

}  // namespace

ImagePtr MakeSoftDotTexture(int size) {
    return Radial(std::max(2, size), "soft-dot", [](float r) {
        float a = std::clamp(1.0f - r, 0.0f, 1.0f);
        return glm::vec4(1, 1, 1, a * a * (3 - 2 * a));
    });
}

ImagePtr MakeWaterTexture(int size, const glm::vec4& deep, const glm::vec4& light, uint32_t seed) {
    size = std::max(8, size);
    // Painted when first drawn: a scene keeps one water of several ready.
    auto img = Image::Deferred(size, size, [size, deep, light, seed](Image& out) {
        TileNoise n1(6, seed), n2(12, seed + 7), n3(24, seed + 13);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
                float n = n1.At(u, v) * 0.55f + n2.At(u, v) * 0.3f + n3.At(u, v) * 0.15f;
                // Ridges where the noise crosses its middle: the bright web of caustics.
                float ridge = 1.0f - std::min(1.0f, std::fabs(n - 0.5f) * 9.0f);
                ridge = ridge * ridge;
                float shade = 0.85f + 0.3f * n1.At(v, u);
                glm::vec4 c = glm::mix(deep * shade, light, ridge * 0.8f);
                c.a = deep.a;
                Put(out, x, y, c);
            }
    });
    img->name = "water";
    return img;
}

ImagePtr MakeNoiseTexture(int size, const glm::vec4& a, const glm::vec4& b, int cells, uint32_t seed) {
    size = std::max(4, size);
    auto img = std::make_shared<Image>(size, size);
    img->name = "noise";
    TileNoise n1(cells, seed), n2(cells * 2, seed + 3), n3(cells * 4, seed + 5);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            float n = n1.At(u, v) * 0.57f + n2.At(u, v) * 0.29f + n3.At(u, v) * 0.14f;
            Put(*img, x, y, glm::mix(a, b, n));
        }
    return img;
}

ImagePtr MakeRingsTexture(int size, const glm::vec4& a, const glm::vec4& b, int bands) {
    bands = std::max(1, bands);
    return Radial(std::max(4, size), "rings", [&](float distance) {
        float r = distance * bands;
        // Soft band edges so the rings do not shimmer when minified.
        float t = 0.5f + 0.5f * std::cos(r * glm::two_pi<float>());
        t = std::clamp((t - 0.5f) * 4.0f + 0.5f, 0.0f, 1.0f);
        return glm::mix(a, b, t);
    });
}

}  // namespace eng
