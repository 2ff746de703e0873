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

// One face of a font file, opened once and set to each pixel size asked for. Works without a
// window or video subsystem.
class Font {
public:
    // `script`: an ISO 15924 tag ("Thai") the face's text is shaped as; empty: guessed per run.
    explicit Font(std::string path, long faceIndex = 0, std::string script = "");
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    long faceIndex() const { return faceIndex_; }
    bool ok();                          // the file opens
    bool opened() const;                // the face is open
    int timesOpened() const;            // times the file was opened (once, whatever the sizes)
    bool HasGlyph(uint32_t codepoint);  // the face has its own glyph for it
    int LineHeight(int pixelSize);
    int Ascent(int pixelSize);
    int Width(const std::string& utf8, int pixelSize);  // advance width of one run
    // TTF_Font* set to that size (engine use): valid until the next call with another size.
    void* Handle(int pixelSize);

private:
    std::string path_;
    long faceIndex_;
    std::string script_;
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
    int missingGlyphs = 0;      // characters no face has: drawn as the missing-glyph box
};

// The faces text is set in: DejaVu Sans regular and bold, then, per character the main face
// lacks, a chain of fallbacks ordered for the language in use: Noto Sans CJK (its Japanese,
// Korean or Simplified Chinese forms), the Thai face Loma (shaped as Thai), and Symbola for
// symbols and emoji. A fallback file is opened only when a character first needs it.
class FontLibrary {
public:
    static FontLibrary& Get();

    Font* Face(bool bold);
    // Replaces the main faces (tests, other looks).
    void SetFaces(const std::string& regularPath, const std::string& boldPath);
    // The language of the texts ("ja", "ko", "zh", "th", "pt-BR", ...): orders the fallbacks so
    // that Han characters take that language's forms. Rebuilds the chain.
    void SetLanguage(const std::string& code);
    const std::string& language() const { return language_; }
    // Faces tried in order when the main face has no glyph for a character.
    void AddFallback(const std::string& path, long faceIndex = 0, const std::string& script = "");
    void ClearFallbacks();
    bool available() { return Face(false) && Face(false)->ok(); }
    // The face a character is drawn in (null: none has it).
    Font* FaceFor(uint32_t cp, bool bold);
    // Fallback files opened so far (benchmarks, tests).
    int openedFallbacks() const;

    TextLayout Layout(const std::string& text, const TextStyle& style);
    glm::ivec2 Measure(const std::string& text, const TextStyle& style);
    // Rasterizes to straight (not premultiplied) RGBA: glyph coverage in alpha,
    // the span colour in RGB. Lines are placed by `style.align` inside the
    // widest line's width. Null for empty text or without a usable font.
    ImagePtr Render(const std::string& text, const TextStyle& style, TextLayout* layoutOut = nullptr);
    ImagePtr Render(const TextLayout& layout, const TextStyle& style);

private:
    FontLibrary();

    std::unique_ptr<Font> regular_, bold_;
    std::vector<std::unique_ptr<Font>> fallbacks_[2];  // regular, bold
    std::string language_ = "en";
};

}  // namespace eng
