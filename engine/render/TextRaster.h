#pragma once
#include <string>

#include "engine/render/Image.h"

namespace eng {

// Rasterizes text with DejaVu Sans Bold through SDL_ttf, for world labels and
// the demo's overlay. White glyphs (tinted when drawn) on transparency, with an
// optional dark outline; lines are centred. Null for empty text or when the
// font cannot be opened (logged once).
class TextRaster {
public:
    static ImagePtr Render(const std::string& utf8, int pixelHeight, bool outline);
    static std::string FontPath();
};

}  // namespace eng
