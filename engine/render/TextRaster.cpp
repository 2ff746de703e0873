/*
 * Turns a string into a white glyph picture through the font library, then optionally passes it to
 * Outlined, which builds a larger image from its alpha alone.
 */
#include "engine/render/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/text/Font.h"

namespace eng {

namespace {

// A dark rim: the glyphs' alpha widened by `radius` pixels, under the glyphs.
ImagePtr Outlined(const Image& text, int radius) {
    // Room for the rim on every side; sx and sy below map back into the source.
    auto out = std::make_shared<Image>(text.width + 2 * radius, text.height + 2 * radius);
    out->name = text.name;
    std::vector<glm::ivec2> disc;
    // The added radius rounds the disc out: for radius 2 the limit is 6, so (1, 2) is in and (2,
    // 2) is out.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius + radius) disc.push_back({dx, dy});
    for (int y = 0; y < out->height; ++y) {
        for (int x = 0; x < out->width; ++x) {
            int sx = x - radius, sy = y - radius;
            uint8_t rim = 0;
            for (glm::ivec2 d : disc) {
                int tx = sx + d.x, ty = sy + d.y;
                // Pixels beyond the source count as transparent.
                if (tx >= 0 && ty >= 0 && tx < text.width && ty < text.height) rim = std::max(rim, text.At(tx, ty)[3]);
            }
            const uint8_t fill = (sx >= 0 && sy >= 0 && sx < text.width && sy < text.height) ? text.At(sx, sy)[3] : 0;
            // White glyph over a near-black rim, straight alpha.
            float fa = fill / 255.0f, ra = rim / 255.0f;
            float a = fa + ra * (1 - fa);
            // Dividing by the combined alpha undoes premultiplication: rim alone gives 0.05, a
            // half-covered glyph over full rim 0.525. Empty pixels become white, which also avoids
            // dividing by zero.
            float c = a > 0 ? (fa * 1.0f + ra * (1 - fa) * 0.05f) / a : 1.0f;
            uint8_t* p = out->At(x, y);
            p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(c * 255));
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    return out;
}

}  // namespace

ImagePtr TextRaster::Render(const std::string& utf8, int lineHeight, bool outline) {
    if (utf8.empty()) return nullptr;
    TextStyle style;
    // A line height of 58 gives 50 pixels; tiny requests stop at 6.
    style.pixelSize = std::max(6, static_cast<int>(std::lround(lineHeight / 1.16f)));  // DejaVu: line = 1.16 em
    style.bold = true;
    style.color = glm::vec4(1.0f);
    style.align = HorizontalAlign::Center;
    style.richText = false;  // names are shown as typed
    ImagePtr img = FontLibrary::Get().Render(utf8, style);
    if (!img) return nullptr;
    img->name = "text:" + utf8.substr(0, 32);
    // The rim grows with the text: 42 gives 3 pixels, and anything under 28 gives 1.
    return outline ? Outlined(*img, std::max(1, lineHeight / 14)) : img;
}

}  // namespace eng
