#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// An RGBA8 picture in memory: sprites drawn in code, rasterized text, icons
// rendered from meshes, screenshots. The renderer uploads it as a texture and
// re-uploads when `version` changes.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, rows top to bottom
    uint64_t id = NextId();
    uint32_t version = 0;
    std::string name;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    static uint64_t NextId() {
        static uint64_t next = 1;
        return next++;
    }
};
using ImagePtr = std::shared_ptr<Image>;

// A sprite: a region of an image, with optional nine-slice borders in pixels.
struct Sprite {
    std::string name;
    ImagePtr image;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;   // region in the image, 0..1, v down
    float borderL = 0, borderR = 0, borderT = 0, borderB = 0;  // nine-slice, pixels of the image
    float pixelsPerUnit = 1.0f;
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace eng
