#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Subsystem.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"

namespace eng {

// How RenderToImage frames a mesh: the camera orbits the mesh's bounds.
struct IconView {
    float yawDegrees = 25.0f;     // around +Y, seen from the front (-Z side)
    float pitchDegrees = 20.0f;   // looking down
    float fieldOfView = 30.0f;
    float padding = 1.08f;        // > 1 leaves a margin around the mesh
    glm::vec4 background{0.0f};   // transparent by default
    glm::vec3 lightDirection{-0.35f, -0.8f, 0.5f};
    glm::vec4 lightColor{1.0f};
    glm::vec4 ambient{0.5f, 0.5f, 0.55f, 1.0f};
};

// The renderer service: draws the scene's cameras, meshes, particles and
// labels, then the 2D overlay, once per frame in the Render hook. One real
// backend (GLRenderer, with a window) and one headless twin (NullRenderer)
// with the same behaviour towards game code.
class Renderer : public Subsystem {
public:
    ~Renderer() override = default;

    // The window's drawable size in pixels (headless: a set size).
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // The 3D scene is drawn at this fraction of the screen and scaled up;
    // the overlay always uses the full screen. Clamped to [0.25, 1].
    virtual void SetRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    // Holds the scale at `scale` whatever SetRenderScale is asked later (measurements); a
    // negative value releases it.
    void PinRenderScale(float scale);
    bool renderScalePinned() const { return pinned_; }
    int renderWidth() const;
    int renderHeight() const;

    RenderSettings& settings() { return settings_; }
    // The overlay of this frame; the UI fills it before Render, the renderer
    // draws it over the scene and clears it.
    DrawList2D& overlay() { return overlay_; }

    // Writes the last drawn frame to a PNG; false (with an error line) when it cannot.
    virtual bool Screenshot(const std::string& path) = 0;
    // The last drawn frame, rows top to bottom; null when there is none.
    virtual ImagePtr CaptureFrame() = 0;
    // Draws a mesh on its own into a new image (shop icons). Headless: a
    // transparent image of the asked size.
    virtual ImagePtr RenderToImage(const Mesh& mesh, const Material& material, int width, int height,
                                   const IconView& view = {}) = 0;
    virtual bool headless() const = 0;
    uint64_t framesRendered() const { return framesRendered_; }

    // The running engine's renderer, or null.
    static Renderer* Get();

protected:
    RenderSettings settings_;
    DrawList2D overlay_;
    float renderScale_ = 1.0f;
    bool pinned_ = false;
    uint64_t framesRendered_ = 0;
};

}  // namespace eng
