#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/text/RichText.h"

namespace eng {

enum class HorizontalAlign { Left, Center, Right };

// How a block of text is set.
struct TextStyle {
    int pixelSize = 32;          // em size in pixels
    bool bold = false;
    glm::vec4 color{1.0f};       // colour of untagged text
    HorizontalAlign align = HorizontalAlign::Left;  // of lines within the block
    int wrapWidth = 0;           // pixels; 0 or less: only "\n" breaks lines
    bool richText = true;        // parse <color> and <b> tags
    float lineSpacing = 1.0f;    // multiplies the font's line height
};

// One font file, opened at every pixel size asked for. Works without a
// window or video subsystem.
class Font {
public:
    explicit Font(std::string path, long faceIndex = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    bool ok();                          // the file opens
    bool HasGlyph(uint32_t codepoint);  // the face has its own glyph for it
    int LineHeight(int pixelSize);
    int Ascent(int pixelSize);
    int Width(const std::string& utf8, int pixelSize);  // advance width of one run
    void* Handle(int pixelSize);        // TTF_Font* (engine use)

private:
    std::string path_;
    long faceIndex_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A laid-out piece: text of one style and one face, at a pen position.
struct TextPiece {
    std::string text;
    glm::vec4 color{1.0f};
    Font* font = nullptr;
    int x = 0;      // from the line's left edge, pixels
    int width = 0;
};
struct TextLine {
    std::vector<TextPiece> pieces;
    int width = 0;
    std::string Plain() const;
};
struct TextLayout {
    std::vector<TextLine> lines;
    int width = 0;        // widest line
    int height = 0;       // lines * line height (0 without lines)
    int lineHeight = 0;
    bool hasColorTags = false;  // some text is in a colour other than the style's
};

// The faces text is set in: DejaVu Sans regular and bold, then fallbacks
// (Noto Sans CJK when installed) for glyphs the main face lacks.
class FontLibrary {
public:
    static FontLibrary& Get();

    Font* Face(bool bold);
    // Replaces the main faces (tests, other looks).
    void SetFaces(const std::string& regularPath, const std::string& boldPath);
    // Faces tried in order when the main face has no glyph for a character.
    void AddFallback(const std::string& path, long faceIndex = 0);
    void ClearFallbacks();
    bool available() { return Face(false) && Face(false)->ok(); }

    TextLayout Layout(const std::string& text, const TextStyle& style);
    glm::ivec2 Measure(const std::string& text, const TextStyle& style);
    // Rasterizes to straight (not premultiplied) RGBA: glyph coverage in alpha,
    // the span colour in RGB. Lines are placed by `style.align` inside the
    // widest line's width. Null for empty text or without a usable font.
    ImagePtr Render(const std::string& text, const TextStyle& style, TextLayout* layoutOut = nullptr);
    ImagePtr Render(const TextLayout& layout, const TextStyle& style);

private:
    FontLibrary();
    Font* FaceFor(uint32_t cp, Font* primary);

    std::unique_ptr<Font> regular_, bold_;
    std::vector<std::unique_ptr<Font>> fallbacks_;
};

}  // namespace eng
