#pragma once
#include <string>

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
    bool bestFit = false;     // shrink (down to minFontSize) until the text fits the rectangle
    float minFontSize = 12.0f;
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

    void Draw(const UiDrawContext& ctx) override;

private:
    struct Key {
        std::string text;
        int pixelSize = 0, wrap = 0, maxWidth = 0, maxHeight = 0;
        bool bold = false, rich = false;
        int align = 0;
        float lineSpacing = 1.0f;
        glm::vec3 rgb{0.0f};
        bool operator==(const Key&) const = default;
    };
    TextStyle StyleFor(int pixelSize, int wrap, const glm::vec3& rgb) const;
    void Rasterize(const Key& key);
    void DrawCaret(const UiDrawContext& ctx, glm::vec2 rasterPos, glm::vec2 scale);

    ImagePtr raster_;
    Key key_;
    bool tinted_ = true;  // raster is white and takes the colour when drawn
    int rasterCount_ = 0;
    int lineCount_ = 0;
    int lastLineRight_ = 0;   // raster pixels
    int lineHeight_ = 0;      // raster pixels
};

}  // namespace eng
