// Canvas scaling and RectTransform placement at two screen sizes.
#include "UiFixture.h"

using namespace eng;

namespace {

// Checks where rects land, by comparing computed corners with hand-worked ones; nothing is drawn
// and no frame is run. Each case gives the inputs of a RectTransform and the corners expected at
// two window sizes, in canvas units with y up. The canvas measures 1080 by 1920 units in a 540 by
// 960 window and 1080 by 2340 in the taller one, so rects tied to the top or centre move while
// those tied to the bottom stay.
struct RectCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    UiRect at540, at1080x2340;  // canvas units
};

// Allows a thousandth of a unit for float rounding; the trace names the rect in a failure, since
// the helper's own line would be the same for all callers.
void ExpectRect(const UiRect& got, const UiRect& want, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.min.x, want.min.x, 1e-3f);
    EXPECT_NEAR(got.min.y, want.min.y, 1e-3f);
    EXPECT_NEAR(got.max.x, want.max.x, 1e-3f);
    EXPECT_NEAR(got.max.y, want.max.y, 1e-3f);
}

}  // namespace

TEST_F(UiFixture, AnchorsAndPivotPlaceRectsAtTwoScreenSizes) {
    // The first case by hand: the anchor is the top-left corner (0, 1920), the position moves the
    // pivot to (20, 1890), and the size hangs right and down from it to (220, 1790). When
    // stretched, the size is added to the anchor span: 1080 - 40 = 1040 wide.
    const RectCase cases[] = {
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100},
         {{20, 1790}, {220, 1890}}, {{20, 2210}, {220, 2310}}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60},
         {{10, 20}, {1050, 1880}}, {{10, 20}, {1050, 2300}}},
        {"centre, pivot bottom right", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {100, 50},
         {{440, 960}, {540, 1010}}, {{440, 1170}, {540, 1220}}},
        {"bottom band", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-100, 200},
         {{50, 40}, {1030, 240}}, {{50, 40}, {1030, 240}}},
    };
    for (const auto& c : cases) {
        auto* rt = Make(c.name);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        ui->SetScreenSize({540, 960});
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
        ExpectRect(rt->CanvasRect(), c.at540, c.name);
        // Window pixels: y runs down, half a pixel per unit.
        const UiRect px = rt->ScreenRect();
        // Flipping y swaps the edges: the canvas top gives the smaller pixel y. For the first
        // case, 960 - 1890 * 0.5 = 15 and 960 - 1790 * 0.5 = 65.
        ExpectRect(px, {{c.at540.min.x * 0.5f, 960 - c.at540.max.y * 0.5f}, {c.at540.max.x * 0.5f, 960 - c.at540.min.y * 0.5f}},
                   c.name);
        ui->SetScreenSize({1080, 2340});  // a tall phone: full width, more height
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
        ExpectRect(rt->CanvasRect(), c.at1080x2340, c.name);
    }
    // The stretched rect's own `rect` is relative to its pivot.
    ui->SetScreenSize({540, 960});
    auto* rt = Make("stretch");
    // The insets run left, bottom, right, top: 1080 - 30 = 1050 and 1920 - 40 = 1880.
    rt->Stretch(10, 20, 30, 40);
    ExpectRect(rt->CanvasRect(), {{10, 20}, {1050, 1880}}, "Stretch()");
    // The rect is 1040 by 1860 with its pivot in the middle, hence half of each on either side of
    // zero.
    ExpectRect(rt->rect(), {{-520, -930}, {520, 930}}, "rect()");
}

TEST_F(UiFixture, ScaleModesAndParentScaleAboutThePivot) {
    ui->SetScreenSize({960, 960});  // a square window: the height limits
    // The smaller ratio wins: 960 / 1080 is about 0.89 and 960 / 1920 is 0.5. The canvas then
    // grows sideways to 960 / 0.5 = 1920 units.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(canvas->size().x, 1920.0f);
    canvas->scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    canvas->matchWidthOrHeight = 0.0f;
    EXPECT_NEAR(canvas->scaleFactor(), 960.0f / 1080.0f, 1e-5f);
    canvas->matchWidthOrHeight = 0.5f;
    // Halfway is the geometric mean of the two ratios, about 0.667, not their average of 0.694.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(960.0f / 1080.0f * 0.5f), 1e-5f);
    canvas->scaleMode = CanvasScaleMode::Expand;

    ui->SetScreenSize({540, 960});
    auto* parent = Make("panel");
    parent->sizeDelta = {400, 400};
    parent->transform().SetLocalScale({2, 2, 1});
    auto* child = Make("corner", parent->gameObject());
    child->anchorMin = child->anchorMax = child->pivot = {1, 1};
    child->sizeDelta = {100, 100};
    // Doubled about its centre pivot at (540, 960), the panel reaches 400 units each way instead
    // of 200.
    ExpectRect(parent->CanvasRect(), {{140, 560}, {940, 1360}}, "scaled parent");
    // The child inherits the scale, so its 100 units cover 200 and its top-right corner stays on
    // the panel's.
    ExpectRect(child->CanvasRect(), {{740, 1160}, {940, 1360}}, "child of scaled parent");
    // An object without a RectTransform fills its parent.
    GameObject* plain = engine.scene().CreateObject("holder", &parent->transform());
    auto* inner = Make("inner", plain);
    inner->Stretch();
    ExpectRect(inner->CanvasRect(), parent->CanvasRect(), "through a plain object");
}
