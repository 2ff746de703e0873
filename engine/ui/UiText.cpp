/*
 * Turns a label's text into quads for the draw list and keeps the rasterized image between frames.
 * Draw gathers what shapes the image into a key, lets FitPixelSize choose a size, lowers it to the
 * size group's shared one, and calls Rasterize only when there is no raster or the key differs
 * from the stored one. Rasterize also records the line metrics DrawCaret uses to place the cursor.
 * Key sizes are pixels before ctx.scale, which stretches only the finished quads.
 */
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace eng {

namespace {
// Relies on TextAnchor listing its values row by row, three to a row: MiddleRight is 5, so column
// 2 and row 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower
}  // namespace

TextStyle UiText::StyleFor(int pixelSize, int wrap, const glm::vec3& rgb) const {
    TextStyle st;
    st.pixelSize = pixelSize;
    st.bold = bold;
    // Opaque on purpose: alpha is applied when the quad is drawn, so a fade needs no new raster.
    st.color = glm::vec4(rgb, 1.0f);
    st.align = static_cast<HorizontalAlign>(Column(alignment));
    st.wrapWidth = wrap;
    st.richText = richText;
    st.lineSpacing = lineSpacing;
    return st;
}

// Measures in pixels at the default scale, then converts back: with a factor of 2, a font size of
// 40 is measured at 80 px and a 300 x 90 result returns as 150 x 45.
glm::vec2 UiText::PreferredSize(float width) const {
    const float f = Canvas::DefaultScaleFactor();
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * f)));
    const int wrap = width > 0 ? std::max(1, static_cast<int>(width * f)) : 0;
    glm::ivec2 m = FontLibrary::Get().Measure(text, StyleFor(px, wrap, glm::vec3(1.0f)));
    return glm::vec2(m) / f;
}

void UiTextSizeGroup::Add(UiText* text) { members_.emplace_back(text); }

int UiTextSizeGroup::PixelSize() const {
    int px = 0;
    for (const auto& m : members_) {
        UiText* t = m.Get();
        // An empty label must be skipped by its text, because Draw leaves its earlier fitted size
        // in place.
        if (!t || !t->gameObject()->activeInHierarchy() || t->text.empty() || t->fittedPixelSize() <= 0) continue;
        px = px == 0 ? t->fittedPixelSize() : std::min(px, t->fittedPixelSize());
    }
    return px;
}

int UiText::FitPixelSize(const Key& key) {
    Key k = key;
    k.pixelSize = 0;  // the set size is in `fontSize`; the rest of the key decides the fit
    if (fitPx_ > 0 && k == fitKey_) return fitPx_;
    fitKey_ = k;
    fitPx_ = key.pixelSize;
    belowMin_ = false;
    if (!bestFit || key.maxHeight <= 0) return fitPx_;
    FontLibrary& lib = FontLibrary::Get();
    TextStyle st = StyleFor(key.pixelSize, key.wrap, key.rgb);
    // Lines the text is written in: a limit on wrapped lines never splits those.
    const int written = 1 + static_cast<int>(std::count(key.text.begin(), key.text.end(), '\n'));
    // With maxLines 1, a text holding one "\n" gets a limit of 2, since no size could bring it
    // down to one line.
    int lineLimit = key.maxLines > 0 ? std::max(key.maxLines, written) : 0;
    auto fitsAt = [&](int px) {
        st.pixelSize = px;
        const TextLayout l = lib.Layout(key.text, st);
        return l.height <= key.maxHeight && l.width <= key.maxWidth &&
               (lineLimit == 0 || static_cast<int>(l.lines.size()) <= lineLimit);
    };
    if (fitsAt(key.pixelSize)) return fitPx_;
    // Largest size in [lo, hi] that fits; more lines, then below the minimum, only when nothing
    // there does.
    const int minPx = std::clamp(static_cast<int>(std::lround(minFontSize * key.pixelSize / std::max(fontSize, 1.0f))),
                                 1, key.pixelSize);
    int lo = minPx, hi = key.pixelSize - 1;
    // fitsAt captures lineLimit by reference, so clearing it here lifts the limit for the next
    // check and the search below.
    if (lineLimit > 0 && !fitsAt(minPx)) lineLimit = 0;
    if (!fitsAt(minPx)) {
        belowMin_ = true;
        lo = 1;
        hi = std::max(1, minPx - 1);
    }
    while (lo < hi) {
        // Rounding up keeps the search moving: with lo 24 and hi 25, rounding down would test 24
        // forever. If nothing fits below the minimum, the search ends at 1.
        const int mid = (lo + hi + 1) / 2;
        if (fitsAt(mid)) lo = mid;
        else hi = mid - 1;
    }
    fitPx_ = std::max(1, lo);
    return fitPx_;
}

void UiText::Rasterize(const Key& key) {
    FontLibrary& lib = FontLibrary::Get();
    TextStyle st = StyleFor(key.pixelSize, key.wrap, key.rgb);
    TextLayout layout = lib.Layout(key.text, st);
    if (verticalOverflow == VerticalOverflow::Truncate && key.maxHeight > 0 && layout.lineHeight > 0) {
        // Whole lines only: a height of 100 with 30 px lines keeps 3, and a height under one line
        // keeps none. The width is measured again because the widest line may be among those
        // dropped.
        const size_t keep = static_cast<size_t>(key.maxHeight / layout.lineHeight);
        if (layout.lines.size() > keep) {
            layout.lines.resize(keep);
            layout.height = layout.lineHeight * static_cast<int>(keep);
            layout.width = 0;
            for (const auto& l : layout.lines) layout.width = std::max(layout.width, l.width);
        }
    }
    tinted_ = !layout.hasColorTags;
    lineHeight_ = layout.lineHeight;
    lastLineRight_ = 0;
    if (!layout.lines.empty()) {
        const TextLine& last = layout.lines.back();
        const int col = Column(alignment);
        // Where the last line starts inside the raster: in a 200 px layout, an 80 px line starts
        // at 0, 60 or 120, so its right edge is at 80, 140 or 200.
        const int x = col == 0 ? 0 : col == 1 ? (layout.width - last.width) / 2 : layout.width - last.width;
        lastLineRight_ = x + last.width;
    }
    raster_ = lib.Render(layout, st);
    missingGlyphs_ = layout.missingGlyphs;
    lineCount_ = static_cast<int>(layout.lines.size());
    drawnLines_.clear();
    for (const auto& l : layout.lines) drawnLines_.push_back(l.Plain());
    key_ = key;
    ++rasterCount_;
}

void UiText::DrawCaret(const UiDrawContext& ctx, glm::vec2 rasterPos, glm::vec2 scale) {
    glm::vec4 c = caretColor;
    c.a *= ctx.alpha;
    const float w = std::max(1.0f, caretWidth * ctx.scaleFactor * scale.x);
    // lineHeight_ is already in raster pixels and takes only the scale; the estimate used for
    // empty text starts from canvas units and needs scaleFactor too.
    const float lh = (lineHeight_ > 0 ? lineHeight_ : fontSize * 1.17f * ctx.scaleFactor) * scale.y;
    const float top = rasterPos.y + std::max(0, lineCount_ - 1) * lh;
    const float x = rasterPos.x + lastLineRight_ * scale.x;
    ctx.list->quads.push_back(ctx.Quad({{x, top + lh * 0.1f}, {x + w, top + lh * 0.9f}}, c));
}

void UiText::Draw(const UiDrawContext& ctx) {
    if (text.empty()) {
        drawnRect_ = ctx.screenRect;
        drawnText_ = UiRect{};
        missingGlyphs_ = 0;
        raster_.reset();
        key_ = Key{};
        lineCount_ = 0;
        lastLineRight_ = 0;
        lineHeight_ = 0;
        if (caretVisible) {
            const UiRect& r = ctx.screenRect;
            const float lh = fontSize * 1.17f * ctx.scaleFactor * ctx.scale.y;
            const int col = Column(alignment), row = Row(alignment);
            glm::vec2 p{col == 0 ? r.min.x : col == 1 ? r.center().x : r.max.x,
                        row == 0 ? r.min.y : row == 1 ? r.center().y - lh * 0.5f : r.max.y - lh};
            DrawCaret(ctx, p, ctx.scale);
        }
        return;
    }
    const glm::vec2 unscaledPx = ctx.localSize * ctx.scaleFactor;
    Key key;
    key.text = text;
    key.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ctx.scaleFactor)));
    // At least 1, because a wrap of 0 means no wrapping.
    key.wrap = horizontalOverflow == HorizontalWrap::Wrap ? std::max(1, static_cast<int>(std::floor(unscaledPx.x + 0.5f))) : 0;
    key.maxHeight = (bestFit || verticalOverflow == VerticalOverflow::Truncate)
                        ? std::max(0, static_cast<int>(std::floor(unscaledPx.y + 0.5f)))
                        : 0;
    key.maxWidth = bestFit ? std::max(1, static_cast<int>(std::floor(unscaledPx.x + 0.5f))) : 0;
    key.maxLines = bestFit ? maxLines : 0;
    key.bold = bold;
    key.rich = richText;
    key.align = Column(alignment);
    key.lineSpacing = lineSpacing;
    // Only text with colour tags bakes its base colour into the raster.
    const bool mayHaveTags = richText && text.find("<color") != std::string::npos;
    key.rgb = mayHaveTags ? glm::vec3(color) : glm::vec3(1.0f);
    int px = FitPixelSize(key);
    // FitPixelSize has to run first, so that the group sees this label's current fit; other
    // members count with the fit from their own last drawing.
    if (sizeGroup)
        if (const int shared = sizeGroup->PixelSize(); shared > 0) px = std::min(px, shared);
    key.pixelSize = px;
    if (!raster_ || !(key == key_)) Rasterize(key);
    drawnRect_ = ctx.screenRect;
    drawnText_ = UiRect{};
    if (!raster_) return;

    glm::vec4 c = DrawColor(ctx);
    // The base colour is already baked into this raster, so only the state tint is applied, along
    // with the usual alpha.
    if (!tinted_) c = glm::vec4(glm::vec3(stateTint), c.a);
    if (c.a <= 0.0f) return;
    const glm::vec2 size = glm::vec2(raster_->width, raster_->height) * ctx.scale;
    const UiRect& r = ctx.screenRect;
    glm::vec2 pos;
    const int col = Column(alignment), row = Row(alignment);
    pos.x = col == 0 ? r.min.x : col == 1 ? r.center().x - size.x * 0.5f : r.max.x - size.x;
    pos.y = row == 0 ? r.min.y : row == 1 ? r.center().y - size.y * 0.5f : r.max.y - size.y;
    if (ctx.scale == glm::vec2(1.0f)) pos = glm::floor(pos + 0.5f);  // whole pixels keep glyphs sharp
    const UiRect quad{pos, pos + size};
    drawnText_ = quad;
    if (shadow && shadowColor.a > 0.0f) {
        // The offset has y up while window y grows downward, hence the sign: (3, -3) at factor 2
        // moves the shadow 6 px right and 6 px down.
        const glm::vec2 off{shadowOffset.x * ctx.scaleFactor, -shadowOffset.y * ctx.scaleFactor};
        DrawQuad2D s = ctx.Quad({quad.min + off, quad.max + off}, shadowColor * glm::vec4(1, 1, 1, c.a));
        s.image = raster_;
        ctx.list->quads.push_back(std::move(s));
    }
    DrawQuad2D q = ctx.Quad(quad, c);
    q.image = raster_;
    ctx.list->quads.push_back(std::move(q));
    if (caretVisible) DrawCaret(ctx, pos, ctx.scale);
}

}  // namespace eng
