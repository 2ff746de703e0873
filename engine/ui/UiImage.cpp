/*
 * Turns an image's settings into quads on the context's draw list. Draw settles the rectangle
 * first, by aspect and then by fill, and hands it either to DrawSliced, which adds up to nine
 * quads, or to a single quad that carries the fill settings along. Nothing is added for an
 * invisible colour or an empty rectangle.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace eng {

void UiImage::SetFillAmount(float a) { fillAmount = std::clamp(a, 0.0f, 1.0f); }

void UiImage::SetNativeSize() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || !sprite || !sprite->image) return;
    // A sprite without a positive pixelsPerUnit counts as 1, which also keeps the division below
    // from failing.
    const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1.0f;
    // The u and v spans cut the size to the sprite's part of its image: half of a 256 pixel wide
    // image at 2 pixels per unit is 64 units wide.
    rt->sizeDelta = {sprite->image->width * (sprite->u1 - sprite->u0) / ppu,
                     sprite->image->height * (sprite->v1 - sprite->v0) / ppu};
}

namespace {

void DrawSliced(const UiImage& img, const UiDrawContext& ctx, UiRect r, const glm::vec4& color) {
    const Sprite& s = *img.sprite;
    const float iw = static_cast<float>(s.image->width), ih = static_cast<float>(s.image->height);
    const float ppu = (s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.0f) * std::max(img.pixelsPerUnitMultiplier, 1e-3f);
    // Border thickness on screen; shrunk together when the rectangle is too small.
    float l = s.borderL / ppu * ctx.scaleFactor * ctx.scale.x, rr = s.borderR / ppu * ctx.scaleFactor * ctx.scale.x;
    float t = s.borderT / ppu * ctx.scaleFactor * ctx.scale.y, b = s.borderB / ppu * ctx.scaleFactor * ctx.scale.y;
    const float w = r.width(), h = r.height();
    // Borders of 20 and 20 in a width of 30 give k = 0.75, so each becomes 15 and the middle
    // column has no width left.
    if (l + rr > w && l + rr > 0) {
        const float k = w / (l + rr);
        l *= k;
        rr *= k;
    }
    if (t + b > h && t + b > 0) {
        const float k = h / (t + b);
        t *= k;
        b *= k;
    }
    const float xs[4] = {r.min.x, r.min.x + l, r.max.x - rr, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + t, r.max.y - b, r.max.y};
    // Texture borders stay at full size even when the screen borders were shrunk, so a tight
    // rectangle shows whole corners made smaller, not cut ones.
    const float us[4] = {s.u0, s.u0 + s.borderL / iw, s.u1 - s.borderR / iw, s.u1};
    const float vs[4] = {s.v0, s.v0 + s.borderT / ih, s.v1 - s.borderB / ih, s.v1};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f) continue;
            DrawQuad2D q = ctx.Quad({{xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}}, color);
            q.image = s.image;
            q.uvMin = {us[x], vs[y]};
            q.uvMax = {us[x + 1], vs[y + 1]};
            // Slices turn about the whole image's centre, not their own.
            q.rotationDegrees = 0.0f;
            ctx.list->quads.push_back(std::move(q));
        }
}

}  // namespace

void UiImage::Draw(const UiDrawContext& ctx) {
    const glm::vec4 c = DrawColor(ctx);
    if (c.a <= 0.0f) return;
    UiRect r = ctx.screenRect;
    if (r.empty()) return;
    const bool hasImage = sprite && sprite->image && sprite->image->width > 0 && sprite->image->height > 0;
    if (hasImage && preserveAspect) {
        const float aspect = sprite->image->width * (sprite->u1 - sprite->u0) /
                             std::max(1e-6f, sprite->image->height * (sprite->v1 - sprite->v0));
        glm::vec2 size = r.size();
        // A 200 x 100 rectangle with a square sprite is limited by its height and becomes 100 x
        // 100.
        if (size.x / size.y > aspect) size.x = size.y * aspect;
        else size.y = size.x / aspect;
        const glm::vec2 c0 = r.center() - size * 0.5f;
        r = {c0, c0 + size};
    }
    const bool sliced = type == UiImageType::Sliced && hasImage &&
                        (sprite->borderL + sprite->borderR + sprite->borderT + sprite->borderB) > 0;
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (sliced) {
        // The rectangle is shortened before it is sliced, so both end borders survive: 200 wide at
        // 0.25 is drawn as a complete 50 wide bar.
        if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
            if (amount <= 0.0f) return;
            if (fillMethod == FillMethod::Horizontal) {
                const float w = r.width() * amount;
                if (fillOrigin == 1) r.min.x = r.max.x - w;
                else r.max.x = r.min.x + w;
            } else {
                const float h = r.height() * amount;
                if (fillOrigin == 1) r.max.y = r.min.y + h;  // from the top (y down)
                else r.min.y = r.max.y - h;
            }
        }
        DrawSliced(*this, ctx, r, c);
        return;
    }
    // Without a usable sprite the quad keeps no image or texture range from here and shows the
    // plain colour.
    DrawQuad2D q = ctx.Quad(r, c);
    if (hasImage) {
        q.image = sprite->image;
        q.uvMin = {sprite->u0, sprite->v0};
        q.uvMax = {sprite->u1, sprite->v1};
    }
    q.fill = fillMethod;
    q.fillAmount = amount;
    q.fillOrigin = fillOrigin;
    q.fillClockwise = fillClockwise;
    // An amount of 0 hides the image only when a fill method is set.
    if (q.fill != FillMethod::None && amount <= 0.0f) return;
    ctx.list->quads.push_back(std::move(q));
}

}  // namespace eng
