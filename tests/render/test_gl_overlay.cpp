// The 2D overlay in pixels: fills, rotation, clipping, blending and texture refresh.
#include <vector>

#include "RenderFixture.h"

using namespace eng;
using rendertest::GlTest;
using rendertest::Near;
using rendertest::Px;
using rendertest::Quad;
using rendertest::ToBytes;

namespace {

// Draws flat quads through the renderer's overlay queue and checks single pixels of the finished
// frame. A test queues quads, Frame() draws them and returns the picture, and the queue is then
// empty, so whatever should show again must be queued again. The fill test walks a table of these
// cases, while the other two build their quads by hand.
struct FillCase {
    const char* name;
    FillMethod fill;
    float amount;
    // The meaning depends on the fill: 0 is left, bottom or top and 1 is right, top or right, for
    // horizontal, vertical and radial in turn.
    int origin;
    bool clockwise;
    // Pixels that must be white and pixels that must still show the background. An amount of 0
    // leaves the first list empty.
    std::vector<glm::ivec2> inside, outside;
};

}  // namespace

class OverlayTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before the camera is made.
        if (!IsSkipped()) MakeCamera();
    }
    bool IsWhite(const Image& img, glm::ivec2 p) { return Near(Px(img, p.x, p.y), {255, 255, 255, 255}, 1); }
    bool IsBackground(const Image& img, glm::ivec2 p) { return Near(Px(img, p.x, p.y), ToBytes(kBackground), 1); }
};

TEST_F(OverlayTest, FillMethodsCutTheQuad) {
    // One 200 x 200 quad from (100, 100); y runs down.
    const std::vector<FillCase> cases = {
        {"none", FillMethod::None, 0.1f, 0, true, {{110, 110}, {290, 290}}, {{90, 200}, {310, 200}}},
        {"horizontal from left", FillMethod::Horizontal, 0.5f, 0, true, {{150, 200}}, {{250, 200}}},
        {"horizontal from right", FillMethod::Horizontal, 0.5f, 1, true, {{250, 200}}, {{150, 200}}},
        {"vertical from bottom", FillMethod::Vertical, 0.25f, 0, true, {{200, 290}}, {{200, 210}}},
        {"vertical from top", FillMethod::Vertical, 0.25f, 1, true, {{200, 110}}, {{200, 190}}},
        {"radial quarter clockwise from top", FillMethod::Radial360, 0.25f, 0, true, {{250, 150}},
         {{150, 150}, {250, 250}, {150, 250}}},
        {"radial quarter counter-clockwise from top", FillMethod::Radial360, 0.25f, 0, false, {{150, 150}},
         {{250, 150}, {250, 250}}},
        {"radial half clockwise from right", FillMethod::Radial360, 0.5f, 1, true, {{200, 260}, {150, 260}},
         {{200, 140}}},
        {"radial empty", FillMethod::Radial360, 0.0f, 0, true, {}, {{250, 150}, {150, 250}}},
        {"horizontal empty", FillMethod::Horizontal, 0.0f, 0, true, {}, {{105, 200}}},
    };
    // All cases share one rectangle, so each gets a frame of its own. Vertical from the bottom at
    // 0.25 keeps 50 of the 200 rows, y 250 to 300: 290 is white and 210 is not.
    for (const FillCase& c : cases) {
        DrawQuad2D q = Quad({100, 100}, {300, 300});
        q.fill = c.fill;
        q.fillAmount = c.amount;
        q.fillOrigin = c.origin;
        q.fillClockwise = c.clockwise;
        renderer->overlay().quads.push_back(q);
        ImagePtr img = Frame();
        ASSERT_TRUE(img);
        for (glm::ivec2 p : c.inside) EXPECT_TRUE(IsWhite(*img, p)) << c.name << " at " << p.x << "," << p.y;
        for (glm::ivec2 p : c.outside) EXPECT_TRUE(IsBackground(*img, p)) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST_F(OverlayTest, RotationClipAndBlending) {
    DrawQuad2D bar = Quad({100, 195}, {300, 205});
    // The bar's centre is (200, 200), so it ends up covering x 195 to 205 and y 100 to 300. The
    // point (120, 200) lay in it before the turn and must now be empty.
    bar.rotationDegrees = 90.0f;  // a horizontal bar turned upright about its centre
    DrawQuad2D clipped = Quad({300, 500}, {500, 700});
    clipped.clip = {300, 500, 400, 600};
    DrawQuad2D half = Quad({100, 700}, {200, 800});
    half.color.a = 0.5f;
    // The three shapes don't overlap, so one frame can serve all the checks.
    renderer->overlay().quads = {bar, clipped, half};
    ImagePtr img = Frame();
    ASSERT_TRUE(img);
    EXPECT_TRUE(IsWhite(*img, {200, 120}));
    EXPECT_TRUE(IsBackground(*img, {120, 200}));
    EXPECT_TRUE(IsWhite(*img, {350, 550}));
    EXPECT_TRUE(IsBackground(*img, {450, 650})) << "outside the clip rectangle";
    glm::ivec4 mix = (ToBytes(kBackground) + glm::ivec4(255)) / 2;
    EXPECT_TRUE(Near(Px(*img, 150, 750), mix, 2)) << "half alpha blends halfway";
    EXPECT_TRUE(renderer->overlay().quads.empty()) << "the overlay is cleared once drawn";
}

TEST_F(OverlayTest, TexturedQuadsFollowTheImageVersionAndRegion) {
    auto img = std::make_shared<Image>(2, 1);
    // Writes the pixels but leaves the image's version alone, which the refresh checks below
    // depend on.
    auto set = [&](int x, glm::ivec4 c) {
        for (int i = 0; i < 4; ++i) img->At(x, 0)[i] = static_cast<uint8_t>(c[i]);
    };
    set(0, {255, 0, 0, 255});
    set(1, {0, 0, 255, 255});
    auto draw = [&](glm::vec2 uvMin, glm::vec2 uvMax) {
        DrawQuad2D q = Quad({100, 100}, {300, 200}, img);
        q.uvMin = uvMin;
        q.uvMax = uvMax;
        renderer->overlay().quads.push_back(q);
        return Frame();
    };
    ImagePtr f = draw({0, 0}, {1, 1});
    EXPECT_TRUE(Near(Px(*f, 110, 150), {255, 0, 0, 255}, 3));
    EXPECT_TRUE(Near(Px(*f, 290, 150), {0, 0, 255, 255}, 3));
    // Pixel 110 is 5% across the quad: u is 0.05 with the full region, in the red texel, but about
    // 0.76 here, in the blue one.
    f = draw({0.75f, 0}, {1, 1});
    EXPECT_TRUE(Near(Px(*f, 110, 150), {0, 0, 255, 255}, 3)) << "the region picks the right texel";

    set(0, {0, 255, 0, 255});
    f = draw({0, 0}, {1, 1});
    EXPECT_TRUE(Near(Px(*f, 110, 150), {255, 0, 0, 255}, 3)) << "unchanged version: the uploaded texture stays";
    ++img->version;
    f = draw({0, 0}, {1, 1});
    EXPECT_TRUE(Near(Px(*f, 110, 150), {0, 255, 0, 255}, 3)) << "a new version is uploaded again";
    EXPECT_GE(renderer->lastFrame().textures, 1u);

    img.reset();  // the UI let go of it: the texture is freed at the end of the next frame
    Frame();
    EXPECT_EQ(renderer->lastFrame().textures, 0u);
}
