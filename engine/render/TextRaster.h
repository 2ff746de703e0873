#pragma once
#include <string>

#include "engine/render/Image.h"

namespace eng {

// Text pictures for world labels (and the demo's overlay), set with the
// engine's text system (eng::FontLibrary, bold face): white glyphs, tinted
// when drawn, on transparency, lines centred, with an optional dark outline.
// Null for empty text or when no font is available.
class TextRaster {
public:
    // `lineHeight`: pixels from one line to the next.
    static ImagePtr Render(const std::string& utf8, int lineHeight, bool outline);
};

}  // namespace eng
