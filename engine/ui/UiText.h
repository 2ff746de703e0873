#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "engine/text/Font.h"
#include "engine/ui/UiGraphic.h"

namespace eng {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrap { Wrap, Overflow };      // Wrap: break lines at the rectangle's width
enum class VerticalOverflow { Overflow, Truncate };  // Truncate: drop the lines that do not fit

class UiText;

// Captions of one kind (a row of tabs, the buttons of one dialog): each is drawn at the largest
// size at which every visible member fits its own rectangle, so they read as one set.
class UiTextSizeGroup {
public:
    void Add(UiText* text);
    // The smallest fitted size (pixels) of the visible members; 0 when none has been drawn.
    int PixelSize() const;

private:
    std::vector<Ref<UiText>> members_;
};

// A text label. Rich text (<color=...>, <b>) is on by default; tags that are
// not understood show as written. The text is rasterized at the canvas's
// pixel scale and kept until the text, size, style or (with colour tags) the
// colour changes; alpha and plain-colour changes only tint the raster.
class UiText : public UiGraphic {
public:
    std::string text;
    float fontSize = 40.0f;   // canvas units (the em size)
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
    bool richText = true;
    float lineSpacing = 1.0f;
    // Fit the rectangle: lines break only where the script allows (spaces; between Chinese and
    // Japanese characters; Thai words), then the text shrinks until it fits, down to
    // minFontSize; text that fits at no size from there up goes on shrinking rather than
    // spill out of the rectangle.
    bool bestFit = false;
    float minFontSize = 12.0f;
    // With bestFit: shrink rather than wrap into more lines than this (lines written with "\n"
    // count on their own); wrapped anyway when even the minimum size needs more. 0: no limit.
    int maxLines = 0;
    std::shared_ptr<UiTextSizeGroup> sizeGroup;  // share one size with the group's other captions
    bool shadow = false;      // a copy drawn behind, offset (canvas units, y up)
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 shadowOffset{3.0f, -3.0f};

    // A text cursor after the last character (input fields switch it).
    bool caretVisible = false;
    glm::vec4 caretColor{1.0f};
    float caretWidth = 4.0f;  // canvas units

    void SetText(std::string t) { text = std::move(t); }
    // Size the text needs at the default scale, canvas units; `width` > 0 wraps.
    glm::vec2 PreferredSize(float width = 0.0f) const;
    // The last raster and how often the text was rasterized (tests, tools).
    const ImagePtr& raster() const { return raster_; }
    int rasterCount() const { return rasterCount_; }
    int lineCount() const { return lineCount_; }
    // The last drawing: the text's own box and the label's rectangle (window pixels), the pixel
    // size it was set at and the characters no font had (layout checks).
    const UiRect& drawnTextRect() const { return drawnText_; }
    const std::vector<std::string>& drawnLines() const { return drawnLines_; }  // plain text of each line
    const UiRect& drawnRect() const { return drawnRect_; }
    int drawnPixelSize() const { return key_.pixelSize; }
    int missingGlyphs() const { return missingGlyphs_; }
    // The size (pixels) the text fits its rectangle at, without the group; 0 before drawing.
    int fittedPixelSize() const { return fitPx_; }
    // The text fits only below minFontSize (it is too long for its rectangle).
    bool belowMinimum() const { return belowMin_; }

    void Draw(const UiDrawContext& ctx) override;

private:
    struct Key {
        std::string text;
        int pixelSize = 0, wrap = 0, maxWidth = 0, maxHeight = 0, maxLines = 0;
        bool bold = false, rich = false;
        int align = 0;
        float lineSpacing = 1.0f;
        glm::vec3 rgb{0.0f};
        bool operator==(const Key&) const = default;
    };
    TextStyle StyleFor(int pixelSize, int wrap, const glm::vec3& rgb) const;
    int FitPixelSize(const Key& key);
    void Rasterize(const Key& key);
    void DrawCaret(const UiDrawContext& ctx, glm::vec2 rasterPos, glm::vec2 scale);

    ImagePtr raster_;
    Key key_;
    bool tinted_ = true;  // raster is white and takes the colour when drawn
    int rasterCount_ = 0;
    int lineCount_ = 0;
    int lastLineRight_ = 0;   // raster pixels
    int lineHeight_ = 0;      // raster pixels
    Key fitKey_;
    int fitPx_ = 0;
    bool belowMin_ = false;
    int missingGlyphs_ = 0;
    UiRect drawnText_, drawnRect_;
    std::vector<std::string> drawnLines_;
};

}  // namespace eng
