/*
 * Turns UTF-8 text into positioned lines and then into an RGBA image. Layout splits the text into
 * coloured spans and characters, finds a face for each character, fills the lines and measures
 * them; Measure and Render both start from its result. Sizes and drawing go through Font::Handle,
 * which resizes the one TTF_Font a face holds. Pieces point at fonts owned by the library, so a
 * layout has to be drawn before SetFaces, SetLanguage or ClearFallbacks destroys those fonts.
 * Rendering a layout also needs the style it was made with, since pixel size, weight and alignment
 * are read from it again.
 */
#include "engine/text/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "engine/platform/Log.h"
#include "engine/text/LineBreak.h"
#include "engine/text/Utf8.h"

namespace eng {

// ---- Font -------------------------------------------------------------------

// One TTF_Font per face, set to the size each call asks for: a face opened per size would hold
// its tables once for every size (several megabytes each for the CJK collections).
struct Font::Impl {
    TTF_Font* font = nullptr;
    // The size the face is set to now; Handle compares against it to skip needless resizing.
    int size = 0;
    int opens = 0;
    // Answers of HasGlyph by code point, negative ones included, so a character is looked up in
    // the face once.
    std::unordered_map<uint32_t, bool> glyphs;
    // Set when SDL_ttf or the file fails to open, and not reset: later calls return null without
    // trying the disk again.
    bool failed = false;
    bool warned = false;
};

Font::Font(std::string path, long faceIndex, std::string script)
    : path_(std::move(path)), faceIndex_(faceIndex), script_(std::move(script)), impl_(new Impl) {}

// The TTF_WasInit test skips closing the face when SDL_ttf has already been shut down.
Font::~Font() {
    // Fonts outlive nothing that needs them; TTF_Quit is left to the process end
    // so that other users of SDL_ttf are not cut off.
    if (TTF_WasInit() && impl_->font) TTF_CloseFont(impl_->font);
}

void* Font::Handle(int pixelSize) {
    // A request for 0 px is served at 1 px and one for 5000 px at 1024 px.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    TTF_Font* f = impl_->font;
    if (f) {
        // SDL_ttf's point sizes are pixels at its default 72 dpi.
        if (impl_->size != pixelSize) {
            // On failure the recorded size stays as it was, so the next call for this size tries
            // again.
            if (TTF_SetFontSize(f, pixelSize) != 0) {
                Log::WarningF("text: cannot set {} to {} px: {}", path_, pixelSize, TTF_GetError());
                return nullptr;
            }
            impl_->size = pixelSize;
        }
        return f;
    }
    if (impl_->failed) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::ErrorF("text: SDL_ttf failed to start: {}", TTF_GetError());
        impl_->failed = true;
        return nullptr;
    }
    f = TTF_OpenFontIndex(path_.c_str(), pixelSize, faceIndex_);
    if (!f) {
        if (!impl_->warned) Log::ErrorF("text: cannot open the font {}: {}", path_, TTF_GetError());
        impl_->warned = true;
        impl_->failed = true;
        return nullptr;
    }
    ++impl_->opens;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (!script_.empty()) {
        // Shaping (HarfBuzz) as the face's script, left to right: Thai marks stack on their base.
        TTF_SetFontScriptName(f, script_.c_str());
        TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    }
    impl_->font = f;
    impl_->size = pixelSize;
    return f;
}

// Opens the file if it is not open yet; 16 is just a size to open at, since each user asks Handle
// for its own.
bool Font::ok() { return Handle(16) != nullptr; }

bool Font::opened() const { return impl_->font != nullptr; }

int Font::timesOpened() const { return impl_->opens; }

// Whether a face has a glyph does not depend on the size, so one fixed size serves. An uncached
// lookup leaves the face set to 16 px, which is why callers fetch their handle again before
// measuring or drawing.
bool Font::HasGlyph(uint32_t cp) {
    if (auto it = impl_->glyphs.find(cp); it != impl_->glyphs.end()) return it->second;
    auto* f = static_cast<TTF_Font*>(Handle(16));
    bool has = f && TTF_GlyphIsProvided32(f, cp) != 0;
    impl_->glyphs[cp] = has;
    return has;
}

int Font::LineHeight(int pixelSize) {
    auto* f = static_cast<TTF_Font*>(Handle(pixelSize));
    return f ? TTF_FontLineSkip(f) : 0;
}

int Font::Ascent(int pixelSize) {
    auto* f = static_cast<TTF_Font*>(Handle(pixelSize));
    return f ? TTF_FontAscent(f) : 0;
}

int Font::Width(const std::string& utf8, int pixelSize) {
    auto* f = static_cast<TTF_Font*>(Handle(pixelSize));
    int w = 0, h = 0;
    if (!f || utf8.empty() || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::string TextLine::Plain() const {
    std::string s;
    for (const auto& p : pieces) s += p.text;
    return s;
}

// ---- FontLibrary ------------------------------------------------------------

namespace {

// When none of the paths exists the first is returned, so a font made from it fails on opening
// with a concrete path in the log.
std::string FirstExisting(std::initializer_list<const char*> paths) {
    std::error_code ec;
    for (const char* p : paths)
        if (std::filesystem::exists(p, ec)) return p;
    return *paths.begin();
}

bool Exists(const std::string& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

// One character to lay out: its bytes for measuring and drawing, the index of its span for the
// colour, and the face chosen for it. Neighbours that share span and face are later joined into
// one piece.
struct Atom {
    uint32_t cp;
    std::string bytes;
    int span;
    Font* face;
    bool space;
};

// The face index of Noto Sans CJK's collection for a language: its Han forms.
long CjkFaceIndex(const std::string& lang) {
    // Only the start of the code is compared, so "ko-KR" gives 1 and "zh-TW" gives 2.
    if (lang.rfind("ko", 0) == 0) return 1;
    if (lang.rfind("zh", 0) == 0) return 2;
    return 0;  // Japanese forms, also for names typed in any other language
}

}  // namespace

FontLibrary& FontLibrary::Get() {
    static FontLibrary lib;
    return lib;
}

// Only paths are recorded here; a font file is opened by the first call that reaches Font::Handle.
FontLibrary::FontLibrary() {
    regular_ = std::make_unique<Font>(FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                     "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                                     "/usr/share/fonts/dejavu/DejaVuSans.ttf"}));
    bold_ = std::make_unique<Font>(FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                                  "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                                                  "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"}));
    SetLanguage("en");
}

Font* FontLibrary::Face(bool bold) { return bold ? bold_.get() : regular_.get(); }

// Destroys the former main faces, so pointers from Face or FaceFor to them end here; the fallback
// chains stay.
void FontLibrary::SetFaces(const std::string& regularPath, const std::string& boldPath) {
    regular_ = std::make_unique<Font>(regularPath);
    bold_ = std::make_unique<Font>(boldPath);
}

void FontLibrary::SetLanguage(const std::string& code) {
    language_ = code;
    ClearFallbacks();
    const std::string cjkDir = FirstExisting({"/usr/share/fonts/opentype/noto/", "/usr/share/fonts/noto-cjk/"});
    const std::string thaiDir = "/usr/share/fonts/opentype/tlwg/";
    const std::string symbola = FirstExisting({"/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
                                               "/usr/share/fonts/TTF/Symbola.ttf"});
    for (int bold = 0; bold < 2; ++bold) {
        // Files not installed are left out of the chain, so FaceFor does not ask them and they log
        // no open error.
        auto add = [&](const std::string& path, long index, const char* script) {
            if (Exists(path)) fallbacks_[bold].push_back(std::make_unique<Font>(path, index, script));
        };
        const std::string cjk = cjkDir + (bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc");
        const std::string thai = thaiDir + (bold ? "Loma-Bold.otf" : "Loma.otf");
        // Order decides who draws a character that several faces have: for Thai the Thai face is
        // asked first, otherwise the CJK face.
        if (code.rfind("th", 0) == 0) {
            add(thai, 0, "Thai");
            add(cjk, CjkFaceIndex(code), "");
        } else {
            add(cjk, CjkFaceIndex(code), "");
            add(thai, 0, "Thai");
        }
        add(symbola, 0, "");
    }
}

void FontLibrary::AddFallback(const std::string& path, long faceIndex, const std::string& script) {
    // Each weight gets its own Font, so a file used in both regular and bold text is opened once
    // for each.
    for (auto& chain : fallbacks_) chain.push_back(std::make_unique<Font>(path, faceIndex, script));
}

void FontLibrary::ClearFallbacks() {
    for (auto& chain : fallbacks_) chain.clear();
}

int FontLibrary::openedFallbacks() const {
    int n = 0;
    for (const auto& chain : fallbacks_)
        for (const auto& f : chain) n += f->opened() ? 1 : 0;
    return n;
}

Font* FontLibrary::FaceFor(uint32_t cp, bool bold) {
    Font* primary = Face(bold);
    // Control characters and spaces stay with the main face without a lookup, so they cannot cause
    // a fallback file to be opened.
    if (cp < 0x20 || cp == ' ' || primary->HasGlyph(cp)) return primary;
    // Asking a fallback opens it, so reaching the third face also opens the two before it. The
    // answers are cached per font.
    for (auto& f : fallbacks_[bold ? 1 : 0])
        if (f->HasGlyph(cp)) return f.get();
    return nullptr;
}

TextLayout FontLibrary::Layout(const std::string& text, const TextStyle& style) {
    TextLayout out;
    Font* base = Face(style.bold);
    // Without a usable main face the layout stays empty, with a line height of 0, even if a
    // fallback could draw the text.
    if (!base || !base->ok()) return out;
    const int px = std::max(1, style.pixelSize);
    // A font line height of 38 with a spacing of 1.25 gives 47.5, rounded to 48; the minimum of 1
    // holds even for a spacing of 0.
    out.lineHeight = std::max(1, static_cast<int>(std::lround(base->LineHeight(px) * style.lineSpacing)));
    if (text.empty()) return out;

    std::vector<TextSpan> spans = style.richText ? ParseRichText(text, style.color, style.bold)
                                                 : std::vector<TextSpan>{{text, style.color, style.bold}};
    for (const auto& s : spans)
        if (s.color != style.color) out.hasColorTags = true;

    // Characters with their span and face; "\n" ends a paragraph.
    std::vector<std::vector<Atom>> paragraphs(1);
    // Paragraphs run on across spans, so a word whose middle is coloured stays one word for line
    // breaking. "a\n\nb" gives three paragraphs, the middle one empty.
    for (int si = 0; si < static_cast<int>(spans.size()); ++si) {
        const std::string& t = spans[si].text;
        for (size_t i = 0; i < t.size();) {
            size_t start = i;
            uint32_t cp = utf8::Next(t, i);
            if (cp == '\n') {
                paragraphs.emplace_back();
                continue;
            }
            // Dropped before the face lookup, so invisible characters neither open fallbacks nor
            // count as missing glyphs.
            if (cp == '\r' || linebreak::IsIgnorable(cp)) continue;
            std::string bytes = cp == '\t' ? std::string(" ") : t.substr(start, i - start);
            if (cp == '\t') cp = ' ';
            Font* face = FaceFor(cp, spans[si].bold);
            if (!face) {
                ++out.missingGlyphs;
                face = Face(spans[si].bold);  // shows the main face's missing-glyph box
            }
            paragraphs.back().push_back(Atom{cp, std::move(bytes), si, face, linebreak::IsSpace(cp)});
        }
    }

    // Width of atoms [a, b): runs of one span and face measured together.
    auto measure = [&](const std::vector<Atom>& at, size_t a, size_t b) {
        // A run is measured as one string so that kerning and shaping between its characters
        // count. The grouping is the same as in emit, which keeps the wrapping decision in step
        // with the final widths.
        int w = 0;
        for (size_t i = a; i < b;) {
            std::string run;
            size_t j = i;
            for (; j < b && at[j].span == at[i].span && at[j].face == at[i].face; ++j) run += at[j].bytes;
            w += at[i].face->Width(run, px);
            i = j;
        }
        return w;
    };
    auto trimmedEnd = [](const std::vector<Atom>& at, size_t a, size_t b) {
        while (b > a && at[b - 1].space) --b;
        return b;
    };
    auto emit = [&](const std::vector<Atom>& at, size_t a, size_t b, bool trimTrailing) {
        // Spaces at a wrapped line's end are cut so they do not widen it and shift centred or
        // right-aligned text.
        if (trimTrailing) b = trimmedEnd(at, a, b);
        TextLine line;
        for (size_t i = a; i < b;) {
            TextPiece piece;
            size_t j = i;
            for (; j < b && at[j].span == at[i].span && at[j].face == at[i].face; ++j) piece.text += at[j].bytes;
            piece.color = spans[at[i].span].color;
            piece.font = at[i].face;
            piece.x = line.width;
            piece.width = piece.font->Width(piece.text, px);
            line.width += piece.width;
            line.pieces.push_back(std::move(piece));
            i = j;
        }
        out.width = std::max(out.width, line.width);
        out.lines.push_back(std::move(line));
    };

    // Greedy filling between the break opportunities; a piece between two opportunities (a
    // word) is never split, so a word wider than the line overflows it and the caller shrinks.
    const bool wrap = style.wrapWidth > 0;
    for (const auto& at : paragraphs) {
        const size_t n = at.size();
        // An empty paragraph still emits a line without pieces, which keeps blank lines in the
        // height. Without wrapping, trailing spaces are kept.
        if (!wrap || n == 0) {
            emit(at, 0, n, wrap);
            continue;
        }
        std::vector<uint32_t> cps(n);
        for (size_t i = 0; i < n; ++i) cps[i] = at[i].cp;
        const std::vector<bool> breaks = linebreak::Opportunities(cps);
        size_t lineStart = 0, segStart = 0;
        while (segStart < n) {
            size_t segEnd = segStart + 1;
            while (segEnd < n && !breaks[segEnd]) ++segEnd;
            // The line is tried with the next segment added, less its trailing spaces. With a wrap
            // width of 100, words 40 wide and spaces 5 wide, two words take 85 and fit; the third
            // makes 130, so the line ends before it. The segStart test keeps a line's first
            // segment on it whatever its width.
            if (segStart > lineStart && measure(at, lineStart, trimmedEnd(at, lineStart, segEnd)) > style.wrapWidth) {
                emit(at, lineStart, segStart, true);
                lineStart = segStart;
            }
            segStart = segEnd;
        }
        // The loop emits a line only when another segment follows, so the last line is still open
        // here.
        emit(at, lineStart, n, true);
    }
    out.height = out.lineHeight * static_cast<int>(out.lines.size());
    return out;
}

glm::ivec2 FontLibrary::Measure(const std::string& text, const TextStyle& style) {
    TextLayout l = Layout(text, style);
    return {l.width, l.height};
}

ImagePtr FontLibrary::Render(const std::string& text, const TextStyle& style, TextLayout* layoutOut) {
    TextLayout layout = Layout(text, style);
    ImagePtr img = Render(layout, style);
    if (layoutOut) *layoutOut = std::move(layout);
    return img;
}

ImagePtr FontLibrary::Render(const TextLayout& layout, const TextStyle& style) {
    if (layout.lines.empty() || layout.height <= 0) return nullptr;
    Font* base = Face(style.bold);
    // Has to match the clamp in Layout, or the glyphs would not fit the measured positions.
    const int px = std::max(1, style.pixelSize);
    const int baseAscent = base->Ascent(px);
    // Text made only of line breaks has height but no width, so the image is at least one pixel
    // wide.
    auto img = std::make_shared<Image>(std::max(1, layout.width), layout.height);
    img->name = "text";
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        const TextLine& line = layout.lines[li];
        int lineX = 0;
        if (style.align == HorizontalAlign::Center) lineX = (layout.width - line.width) / 2;
        if (style.align == HorizontalAlign::Right) lineX = layout.width - line.width;
        const int lineY = static_cast<int>(li) * layout.lineHeight;
        for (const TextPiece& piece : line.pieces) {
            auto* f = static_cast<TTF_Font*>(piece.font->Handle(px));
            if (!f || piece.text.empty()) continue;
            // Drawn in white because only the alpha is read below; the piece's own colour is mixed
            // in there.
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, piece.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) continue;
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
            if (!rgba) continue;
            const int ox = lineX + piece.x;
            // Puts all faces on the main face's baseline. With a main ascent of 30 and a fallback
            // ascent of 34 the piece starts 4 pixels higher; on the first line those rows fall
            // outside the image and are skipped.
            const int oy = lineY + baseAscent - piece.font->Ascent(px);
            const uint8_t cr = static_cast<uint8_t>(std::clamp(piece.color.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            const uint8_t cg = static_cast<uint8_t>(std::clamp(piece.color.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            const uint8_t cb = static_cast<uint8_t>(std::clamp(piece.color.b, 0.0f, 1.0f) * 255.0f + 0.5f);
            const float ca = std::clamp(piece.color.a, 0.0f, 1.0f);
            for (int y = 0; y < rgba->h; ++y) {
                const int ty = oy + y;
                if (ty < 0 || ty >= img->height) continue;
                // Rows are stepped by pitch, since SDL may pad them beyond four bytes per pixel.
                const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
                for (int x = 0; x < rgba->w; ++x) {
                    const int tx = ox + x;
                    if (tx < 0 || tx >= img->width) continue;
                    const float sa = row[x * 4 + 3] / 255.0f * ca;
                    if (sa <= 0.0f) continue;
                    uint8_t* d = img->At(tx, ty);
                    const float da = d[3] / 255.0f;
                    // Source-over for straight alpha: the colour sum is divided by the new alpha
                    // because the image is not premultiplied. A half-covered 255 over a
                    // half-covered 0 gives alpha 0.75 and colour 127.5 / 0.75 = 170. Skipping sa
                    // of 0 above keeps the divisor positive.
                    const float oa = sa + da * (1.0f - sa);
                    const uint8_t src[3] = {cr, cg, cb};
                    for (int c = 0; c < 3; ++c)
                        d[c] = static_cast<uint8_t>((src[c] * sa + d[c] * da * (1.0f - sa)) / oa + 0.5f);
                    d[3] = static_cast<uint8_t>(oa * 255.0f + 0.5f);
                }
            }
            SDL_FreeSurface(rgba);
        }
    }
    return img;
}

}  // namespace eng
