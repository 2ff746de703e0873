#pragma once
#include "engine/render/Renderer.h"

namespace eng {

// The renderer of headless runs and tests: keeps the screen size, render
// scale and settings, empties the overlay every frame, draws nothing.
class NullRenderer : public Renderer {
public:
    explicit NullRenderer(int width = 540, int height = 960) : width_(width), height_(height) {}

    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    void SetScreenSize(int width, int height);

    bool Screenshot(const std::string& path) override;
    ImagePtr CaptureFrame() override { return nullptr; }
    ImagePtr RenderToImage(const Mesh& mesh, const Material& material, int width, int height,
                           const IconView& view = {}) override;
    bool headless() const override { return true; }

    void Render(Engine& engine) override;
    // Quads the overlay held in the last frame (what a real renderer would have drawn).
    size_t lastOverlayQuads() const { return lastOverlayQuads_; }

private:
    int width_, height_;
    size_t lastOverlayQuads_ = 0;
};

}  // namespace eng
