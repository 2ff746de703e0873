/*
 * Stands in for drawing by keeping only the bookkeeping that game code can observe: sizes of at
 * least one pixel, blank icons, a frame count and the overlay's quad count.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace eng {

void NullRenderer::SetScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

bool NullRenderer::Screenshot(const std::string& path) {
    Log::WarningF("screenshot {} not written: no window to draw into (headless)", path);
    return false;
}

ImagePtr NullRenderer::RenderToImage(const Mesh&, const Material&, int width, int height, const IconView&) {
    auto img = std::make_shared<Image>(std::max(1, width), std::max(1, height));
    img->name = "icon";
    return img;
}

void NullRenderer::Render(Engine&) {
    // Read before Clear, which would leave nothing to count.
    lastOverlayQuads_ = overlay_.quads.size();
    overlay_.Clear();
    ++framesRendered_;
}

}  // namespace eng
