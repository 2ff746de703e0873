#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// An RGBA8 picture in memory: sprites drawn in code, rasterized text, icons
// rendered from meshes, screenshots. The renderer uploads it as a texture and
// re-uploads when `version` changes. A deferred image (Deferred) has its size but no
// pixels until something needs them: Realize() paints it then; the renderer does so when it
// first draws it, so textures nothing shows cost nothing, and lets go of the pixels again once
// its texture holds them (ReleasePixels), painting them anew if it needs them later.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, rows top to bottom
    uint64_t id = NextId();
    uint32_t version = 0;
    std::string name;
    // A deferred image whose painter reads and writes nothing but the image and values of its own
    // (SpriteFactory's shapes): it may be painted on another thread (BackgroundPaint).
    bool paintsAlone = false;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    static uint64_t NextId() {
        static uint64_t next = 1;
        return next++;
    }

    using Painter = std::function<void(Image&)>;
    static std::shared_ptr<Image> Deferred(int w, int h, Painter paint) {
        auto img = std::make_shared<Image>();
        img->width = w;
        img->height = h;
        img->painter_ = std::move(paint);
        return img;
    }
    bool realized() const { return !painter_ || painted_; }
    // Paints a deferred image (its pixels start transparent black); nothing for any other, or
    // for one already painted.
    void Realize() {
        if (realized()) return;
        pixels.assign(static_cast<size_t>(width) * height * 4, 0);
        painted_ = true;
        painter_(*this);
    }
    // A deferred image drops its pixels until the next Realize; any other keeps them.
    void ReleasePixels() {
        if (!painter_) return;
        pixels.clear();
        pixels.shrink_to_fit();
        painted_ = false;
    }

private:
    Painter painter_;
    bool painted_ = false;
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
