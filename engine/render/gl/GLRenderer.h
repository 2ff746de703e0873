#pragma once
#include <memory>

#include "engine/render/Renderer.h"

struct SDL_Window;

namespace eng {

class Engine;

// The OpenGL 3.3 core renderer. The scene is drawn into an offscreen target at
// the render scale, scaled up into a full-size target, the overlay drawn on
// top, and that target copied to the window; screenshots read it back. A frame
// with no camera on a shown window is drawn straight into the window.
// Construct it with the window's GL context current.
class GLRenderer : public Renderer {
public:
    // `window` may be null: frames are then drawn offscreen at SetOffscreenSize.
    explicit GLRenderer(SDL_Window* window);
    ~GLRenderer() override;

    // Builds the shaders; false (with error lines) when the context cannot run them.
    bool Init();
    // Frees every GL object and lets go of the window; call before the context
    // and window go away. Drawing stops; the screen size stays the last one.
    void ReleaseGpu();

    int screenWidth() const override;
    int screenHeight() const override;
    void SetOffscreenSize(int width, int height);
    // When false the frame stays offscreen (hidden windows, screenshot runs).
    void SetPresentToWindow(bool on) { present_ = on; }

    bool Screenshot(const std::string& path) override;
    ImagePtr CaptureFrame() override;
    ImagePtr RenderToImage(const Mesh& mesh, const Material& material, int width, int height,
                           const IconView& view = {}) override;
    bool headless() const override { return false; }

    void Render(Engine& engine) override;

    struct FrameInfo {
        int drawCalls = 0;
        int triangles = 0;  // meshes, particles and overlay quads
        int meshesDrawn = 0;
        int meshesCulled = 0;
        int particles = 0;
        int labels = 0;
        int overlayQuads = 0;
        size_t textures = 0;  // alive in the cache
        size_t meshes = 0;
    };
    const FrameInfo& lastFrame() const { return info_; }

    struct Impl;

private:
    void FinishFrame();  // the bookkeeping after a frame, wherever it was drawn

    std::unique_ptr<Impl> impl_;
    SDL_Window* window_;
    int offscreenW_ = 540, offscreenH_ = 960;
    bool present_ = true;
    FrameInfo info_;
};

}  // namespace eng
