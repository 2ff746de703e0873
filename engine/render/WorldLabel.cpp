/*
 * Registers each label for its lifetime and caches its drawn text as an image, comparing the
 * current inputs with those of the last render.
 */
#include "engine/render/WorldLabel.h"

#include <algorithm>

#include "engine/render/RenderRegistry.h"
#include "engine/render/TextRaster.h"

namespace eng {

WorldLabel::WorldLabel() { RenderRegistry<WorldLabel>::Add(this); }
WorldLabel::~WorldLabel() { RenderRegistry<WorldLabel>::Remove(this); }

const ImagePtr& WorldLabel::Raster() {
    if (text != rasterText_ || pixelHeight != rasterPixels_ || outline != rasterOutline_) {
        rasterText_ = text;
        rasterPixels_ = pixelHeight;
        rasterOutline_ = outline;
        rasterLines_ = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        // A null result is kept too: a failed render is not tried again until an input changes.
        raster_ = text.empty() ? nullptr : TextRaster::Render(text, std::clamp(pixelHeight, 8, 256), outline);
    }
    return raster_;
}

}  // namespace eng
