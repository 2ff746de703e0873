#include "engine/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include "engine/platform/Log.h"

namespace eng {

namespace {

const char* const kFontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
};

struct FontCache {
    std::string path;
    bool failed = false;
    std::map<std::pair<int, int>, TTF_Font*> fonts;  // (point size, outline) -> font

    TTF_Font* Get(int points, int outline) {
        if (failed) return nullptr;
        auto key = std::make_pair(points, outline);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            Log::ErrorF("text: SDL_ttf failed to start: {}", TTF_GetError());
            failed = true;
            return nullptr;
        }
        if (path.empty()) path = TextRaster::FontPath();
        TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), points);
        if (!f) {
            Log::ErrorF("text: cannot open the font {}: {}", path.empty() ? "DejaVuSans-Bold.ttf" : path,
                        TTF_GetError());
            failed = true;
            return nullptr;
        }
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(f, outline);
        fonts[key] = f;
        return f;
    }
};

FontCache& Fonts() {
    static FontCache cache;
    return cache;
}

// A rendered line as straight-alpha RGBA.
struct Line {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};

Line RenderLine(TTF_Font* font, const std::string& text, SDL_Color color) {
    Line line;
    if (text.empty()) return line;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), color);
    if (!s) return line;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return line;
    line.w = rgba->w;
    line.h = rgba->h;
    line.px.resize(static_cast<size_t>(line.w) * line.h * 4);
    for (int y = 0; y < line.h; ++y) {
        auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + line.w * 4, line.px.begin() + static_cast<ptrdiff_t>(y) * line.w * 4);
    }
    SDL_FreeSurface(rgba);
    return line;
}

// Straight-alpha "over" of one pixel.
void Over(uint8_t* dst, const uint8_t* src) {
    float sa = src[3] / 255.0f, da = dst[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>((src[c] * sa + dst[c] * da * (1 - sa)) / oa + 0.5f);
    dst[3] = static_cast<uint8_t>(oa * 255.0f + 0.5f);
}

void Blit(Image& img, const Line& line, int ox, int oy) {
    for (int y = 0; y < line.h; ++y) {
        int ty = oy + y;
        if (ty < 0 || ty >= img.height) continue;
        for (int x = 0; x < line.w; ++x) {
            int tx = ox + x;
            if (tx < 0 || tx >= img.width) continue;
            Over(img.At(tx, ty), &line.px[(static_cast<size_t>(y) * line.w + x) * 4]);
        }
    }
}

}  // namespace

std::string TextRaster::FontPath() {
    for (const char* p : kFontCandidates)
        if (SDL_RWops* f = SDL_RWFromFile(p, "rb")) {
            SDL_RWclose(f);
            return p;
        }
    return {};
}

ImagePtr TextRaster::Render(const std::string& utf8, int pixelHeight, bool outline) {
    if (utf8.empty()) return nullptr;
    // DejaVu's line height is about 1.16 em.
    int points = std::max(6, static_cast<int>(pixelHeight / 1.16f + 0.5f));
    int rim = outline ? std::max(1, pixelHeight / 14) : 0;
    TTF_Font* fill = Fonts().Get(points, 0);
    TTF_Font* edge = rim ? Fonts().Get(points, rim) : nullptr;
    if (!fill || (rim && !edge)) return nullptr;

    std::vector<std::string> texts;
    std::stringstream ss(utf8);
    for (std::string l; std::getline(ss, l);) texts.push_back(l);
    if (texts.empty()) return nullptr;

    const int skip = TTF_FontLineSkip(fill);
    std::vector<Line> fills, edges;
    int width = 1;
    for (const auto& t : texts) {
        fills.push_back(RenderLine(fill, t, {255, 255, 255, 255}));
        if (edge) edges.push_back(RenderLine(edge, t, {10, 12, 20, 255}));
        width = std::max(width, fills.back().w + 2 * rim);
    }
    auto img = std::make_shared<Image>(width, skip * static_cast<int>(texts.size()) + 2 * rim);
    img->name = "text:" + utf8.substr(0, 32);
    for (size_t i = 0; i < texts.size(); ++i) {
        int y = static_cast<int>(i) * skip;
        int x = (width - fills[i].w - 2 * rim) / 2;
        if (edge) Blit(*img, edges[i], x, y);
        Blit(*img, fills[i], x + rim, y + rim);
    }
    return img;
}

}  // namespace eng
