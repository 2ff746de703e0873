#pragma once
#include "engine/render/Image.h"
#include "engine/ui/UiGraphic.h"

namespace eng {

enum class UiImageType {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // nine-slice by the sprite's borders: corners keep their size
};

// A sprite (or a plain colour without one) over the element's rectangle.
// With a fill method the image is cut to `fillAmount`: Horizontal (origin 0
// left, 1 right), Vertical (0 bottom, 1 top) or Radial360 (origin and
// direction as DrawQuad2D). A sliced image filled horizontally or vertically
// shortens instead of cropping, so rounded bar ends stay round.
class UiImage : public UiGraphic {
public:
    SpritePtr sprite;
    UiImageType type = UiImageType::Simple;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;  // fit the sprite's aspect inside the rectangle, centred
    float pixelsPerUnitMultiplier = 1.0f;  // slices: larger means thinner borders

    void SetFillAmount(float a);  // clamped to [0, 1]
    // sizeDelta = the sprite's size in canvas units.
    void SetNativeSize();

    void Draw(const UiDrawContext& ctx) override;
};

}  // namespace eng
