// What the UI puts in the overlay: order, colours, alpha, fills, slices and
// text rasters; and the sprites drawn in code.
#include "UiFixture.h"

#include "engine/render/BackgroundPaint.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

using namespace eng;

// Builds small widget trees under the fixture's canvas, runs frames and checks the resulting list
// of quads, not a rendered picture. Widget sizes are canvas units with y up, while quads are
// window pixels with y down, at half a pixel per unit until the text test enlarges the screen. The
// draw list reflects a widget change after the next RunFrame, so the order is change, run, read.
// The SpriteFactory tests need no canvas: they read pixel bytes, which are there once Realize or
// BackgroundPaint has painted them and until ReleasePixels.
TEST_F(UiFixture, QuadsFollowChildOrderWithGroupAlphaAndFills) {
    auto* back = MakeAt("back", 0, 0, 200, 200);
    auto* backImg = back->gameObject()->AddComponent<UiImage>();
    backImg->color = {1, 0, 0, 1};
    auto* front = MakeAt("front", 100, 100, 200, 100);
    auto* frontImg = front->gameObject()->AddComponent<UiImage>();
    frontImg->color = {0, 1, 0, 0.8f};
    frontImg->fillMethod = FillMethod::Horizontal;
    // Out-of-range amounts are clamped when set, so 1.5 is stored as 1 and the draw code receives
    // a valid fraction.
    frontImg->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(frontImg->fillAmount, 1.0f);
    frontImg->SetFillAmount(0.25f);
    auto* hidden = MakeAt("hidden", 0, 0, 50, 50);
    hidden->gameObject()->AddComponent<UiImage>();
    hidden->gameObject()->SetActive(false);
    // The group sits on the canvas object itself, so its alpha multiplies that of both images: 1 *
    // 0.5 = 0.5 and 0.8 * 0.5 = 0.4.
    canvasObject->AddComponent<CanvasGroup>()->alpha = 0.5f;

    engine.RunFrame();
    const auto& q = ui->drawList().quads;
    // Two quads for three images: the inactive object adds none, not even an invisible one.
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].color, glm::vec4(1, 0, 0, 0.5f));
    // The rect spans 0..200 units from the bottom, so its top edge lands at 960 - 200 * 0.5 = 860
    // and its bottom edge at 960.
    EXPECT_EQ(q[0].min, glm::vec2(0, 860));
    EXPECT_EQ(q[0].max, glm::vec2(100, 960));
    EXPECT_NEAR(q[1].color.a, 0.4f, 1e-6f);
    EXPECT_EQ(q[1].fill, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(q[1].fillAmount, 0.25f);
    // An all-zero clip is what a quad carries when no viewport cuts it.
    EXPECT_EQ(q[1].clip, glm::vec4(0.0f));

    back->transform().SetAsLastSibling();
    engine.RunFrame();
    // Red tells the two apart: the back image has red 1 and the front one 0, so the last quad is
    // now the back image's.
    EXPECT_EQ(ui->drawList().quads.back().color.r, 1.0f);

    // A fully transparent group draws nothing.
    canvasObject->GetComponent<CanvasGroup>()->alpha = 0.0f;
    engine.RunFrame();
    EXPECT_TRUE(ui->drawList().quads.empty());
}

TEST_F(UiFixture, SlicedImagesKeepTheirCornersAndFillByShortening) {
    SpritePtr sprite = SpriteFactory::RoundedRect(64, 64, 20);
    // The border has to be wider than the 20-pixel radius, so that the whole curve lies in the
    // corner slices and is not stretched with the middle.
    ASSERT_GT(sprite->borderL, 20.0f);
    auto* bar = MakeAt("bar", 0, 0, 600, 80);
    auto* img = bar->gameObject()->AddComponent<UiImage>();
    img->sprite = sprite;
    img->type = UiImageType::Sliced;
    engine.RunFrame();
    const auto quads = ui->drawList().quads;
    // Three columns by three rows; the first quad is a corner on the left side.
    ASSERT_EQ(quads.size(), 9u);
    // Corners keep the border size on screen (half a pixel per unit).
    EXPECT_NEAR(quads[0].max.x - quads[0].min.x, sprite->borderL * 0.5f, 1e-4f);
    // Texture coordinates are fractions of the 64-pixel sprite and do not depend on the screen
    // scale, unlike the quad's size above.
    EXPECT_NEAR(quads[0].uvMax.x, sprite->borderL / 64.0f, 1e-6f);
    img->fillMethod = FillMethod::Horizontal;
    img->SetFillAmount(0.5f);
    engine.RunFrame();
    float right = 0.0f;
    // The furthest right edge over all quads is compared, so the check holds however many slices
    // the shortened bar still draws.
    for (const auto& q : ui->drawList().quads) right = std::max(right, q.max.x);
    EXPECT_NEAR(right, 150.0f, 1e-3f) << "half of 300 pixels";
}

TEST_F(UiFixture, TextRastersOnceAndTintsWithoutRedrawing) {
    if (!FontLibrary::Get().available()) GTEST_SKIP() << "no fonts";
    auto* rt = MakeAt("label", 0, 0, 600, 200);
    auto* text = rt->gameObject()->AddComponent<UiText>();
    text->text = "Kills: 3";
    text->fontSize = 40;
    text->alignment = TextAnchor::MiddleCenter;
    engine.RunFrames(3);
    // Three frames with unchanged text share one raster; a higher count would mean the text is
    // drawn again each frame.
    EXPECT_EQ(text->rasterCount(), 1);
    ASSERT_TRUE(text->raster());
    // Rasterized at the screen scale: 40 units = 20 pixels.
    EXPECT_LT(text->raster()->height, 30);
    // Copied by value, since later frames refill the draw list. The label is 600 by 200 units from
    // the bottom left, which is 300 by 100 pixels.
    const DrawQuad2D q = ui->drawList().quads.at(0);
    EXPECT_NEAR((q.min.x + q.max.x) * 0.5f, 150.0f, 1.0f) << "centred in x 0..300";
    EXPECT_NEAR((q.min.y + q.max.y) * 0.5f, 910.0f, 1.0f) << "centred in y 860..960";

    text->color = {1, 0, 0, 0.3f};  // plain text: the colour is a tint
    engine.RunFrame();
    EXPECT_EQ(text->rasterCount(), 1);
    EXPECT_EQ(ui->drawList().quads.at(0).color, glm::vec4(1, 0, 0, 0.3f));
    // Tagged text holds several colours, so they go into the raster and the quad's tint turns
    // white. Only the alpha of 0.3 stays in the tint, or it would be applied twice.
    text->text = "Kills: <color=yellow>4</color>";
    engine.RunFrame();
    EXPECT_EQ(text->rasterCount(), 2);
    EXPECT_EQ(ui->drawList().quads.at(0).color, glm::vec4(1, 1, 1, 0.3f)) << "colours are in the raster";
    text->color = {0, 1, 0, 1};  // with tags the base colour is baked in
    engine.RunFrame();
    EXPECT_EQ(text->rasterCount(), 3);
    // The scale goes from 0.5 to 1, so the 40-unit font now needs 40 pixels instead of 20 and the
    // old raster cannot be reused.
    ui->SetScreenSize({1080, 1920});  // a sharper screen rasterizes anew
    engine.RunFrame();
    EXPECT_EQ(text->rasterCount(), 4);
    EXPECT_GT(text->raster()->height, 40);

    // Unclosed tags show as written; the label still draws.
    text->text = "<color=red>oops";
    engine.RunFrame();
    EXPECT_EQ(text->lineCount(), 1);
    // Measured at 40 pixels, the label's own size at scale 1. Being wider than the bare word shows
    // that the tag's characters are drawn too.
    EXPECT_GT(text->raster()->width, FontLibrary::Get().Measure("oops", TextStyle{.pixelSize = 40}).x);
    // Truncation keeps only the lines that fit.
    text->text = "one\ntwo\nthree\nfour\nfive\nsix";
    text->verticalOverflow = VerticalOverflow::Truncate;
    engine.RunFrame();
    // Six lines of at least 40 pixels need 240 or more, but the box is 200 high at this scale, so
    // some lines must go.
    EXPECT_LT(text->lineCount(), 6);
    EXPECT_LE(text->raster()->height, 200);
    text->text.clear();
    // Empty text yields no quad at all, and the raster of the previous text is not drawn either.
    engine.RunFrame();
    EXPECT_TRUE(ui->drawList().quads.empty());
}

TEST(SpriteFactory, ShapesAreAntiAliasedAndShared) {
    // Opaque inside, clear outside, partial coverage on the edge.
    // Painted when first needed (the renderer draws it), and the same again once let go of.
    SpriteFactory::ClearCache();
    // With the cache cleared this is a new sprite; one kept from an earlier test could already
    // have its pixels and fail the next check.
    SpritePtr circle = SpriteFactory::Circle(64, glm::vec4(1));
    EXPECT_TRUE(circle->image->pixels.empty()) << "nothing has asked for its pixels yet";
    circle->image->Realize();
    // A copy, because ReleasePixels drops the original before the second painting is compared with
    // it.
    const std::vector<uint8_t> painted = circle->image->pixels;
    circle->image->ReleasePixels();
    circle->image->Realize();
    EXPECT_EQ(circle->image->pixels, painted);
    const Image& c = *circle->image;
    // Index 3 is the alpha byte.
    EXPECT_EQ(c.At(32, 32)[3], 255);
    EXPECT_EQ(c.At(1, 1)[3], 0);
    int partial = 0;
    for (int x = 0; x < 64; ++x)
        if (c.At(x, 32)[3] > 0 && c.At(x, 32)[3] < 255) ++partial;
    // The middle row crosses the outline twice, and each crossing may soften one or two pixels: 2
    // to 4 in total. None would mean a hard edge, more a blurred one.
    EXPECT_GE(partial, 2);
    EXPECT_LE(partial, 4);
    // Compares pointers, not pixels: equal arguments give back the same cached sprite.
    EXPECT_EQ(SpriteFactory::Circle(64, glm::vec4(1)), circle) << "made once";

    SpritePtr ring = SpriteFactory::Ring(64, 8);
    ring->image->Realize();
    EXPECT_EQ(ring->image->At(32, 32)[3], 0) << "hollow";
    // Four pixels from the top is the middle of the 8-pixel band.
    EXPECT_EQ(ring->image->At(32, 4)[3], 255);

    SpritePtr framed = SpriteFactory::RoundedRect(100, 60, 16, glm::vec4(1, 1, 1, 1), 4, glm::vec4(0, 0, 0, 1));
    framed->image->Realize();
    EXPECT_EQ(framed->image->At(50, 30)[0], 255) << "white inside";
    // Row 1 lies inside the 4-pixel border; column 50 is well away from the rounded corners.
    EXPECT_EQ(framed->image->At(50, 1)[0], 0) << "black border";
    EXPECT_EQ(framed->image->At(0, 0)[3], 0) << "round corner";

    SpritePtr grad = SpriteFactory::Gradient(4, 100, glm::vec4(1, 0, 0, 1), glm::vec4(0, 0, 1, 1));
    grad->image->Realize();
    // The first colour belongs to row 0 and the second to the last row; the limit of 240 leaves
    // room for the end rows being slightly blended.
    EXPECT_GT(grad->image->At(0, 0)[0], 240);
    EXPECT_GT(grad->image->At(0, 99)[2], 240);
}

// The factory's shapes may be painted on a worker thread, to the same pixels; a picture painted
// by code of one's own, or one painted already, is left to the renderer.
TEST(SpriteFactory, ShapesPaintInTheBackgroundToTheSamePixels) {
    SpriteFactory::ClearCache();
    const std::vector<SpritePtr> shapes = {SpriteFactory::Circle(96, glm::vec4(1), 6, glm::vec4(0, 0, 0, 1)),
                                           SpriteFactory::Ring(80, 9), SpriteFactory::RoundedRect(70, 40, 12),
                                           SpriteFactory::Gradient(4, 64, glm::vec4(1), glm::vec4(0, 0, 1, 1))};
    // Reference pixels painted here first. Each image is then released, because a painted one
    // would be passed over by BackgroundPaint.
    std::vector<std::vector<uint8_t>> onThisThread;
    for (const SpritePtr& s : shapes) {
        s->image->Realize();
        onThisThread.push_back(s->image->pixels);
        s->image->ReleasePixels();
    }
    SpritePtr own = SpriteFactory::Painted("test:own", 8, 8, [](SpritePainter& p) { p.px.assign(p.px.size(), glm::vec4(1)); });
    SpritePtr done = SpriteFactory::Star(32, glm::vec4(1));
    done->image->Realize();
    // Three entries that must be skipped, a null among them, come before the four shapes.
    std::vector<ImagePtr> images = {own->image, done->image, nullptr};
    for (const SpritePtr& s : shapes) images.push_back(s->image);

    BackgroundPaint paint(images);
    paint.Finish();
    // Seven entries go in and four are counted. The pixels are read after Finish, since until then
    // a worker may still be writing them.
    EXPECT_EQ(paint.size(), shapes.size()) << "the factory's unpainted shapes only";
    for (size_t i = 0; i < shapes.size(); ++i) {
        ASSERT_TRUE(shapes[i]->image->realized()) << shapes[i]->name;
        EXPECT_EQ(shapes[i]->image->pixels, onThisThread[i]) << shapes[i]->name;
    }
    EXPECT_FALSE(own->image->realized()) << "a painter of one's own is left to the renderer";
}

// A label fits its rectangle whatever its text: words stay whole, the size shrinks, and text
// too long even at the minimum goes on shrinking instead of spilling out.
TEST_F(UiFixture, LabelsFitTheirRectangleAndSiblingsShareOneSize) {
    if (!FontLibrary::Get().available()) GTEST_SKIP() << "no fonts";
    struct Case {
        const char* text;
        float width, height, minSize;
    };
    const Case cases[] = {
        {"Configurações", 200, 60, 20},
        {"Resgatar 105", 150, 120, 30},
        {"Nâng cấp miễn phí", 260, 90, 30},
        {"Supercalifragilisticexpialidocious", 120, 50, 30},  // fits only below the minimum
        {"ภารกิจรายวันของคุณพร้อมแล้ว", 200, 90, 24},
        {"デイリークエストを達成しよう", 200, 90, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The caption is part of the object's name, which keeps the names apart; each label is
        // switched off at the end of its turn.
        auto* rt = MakeAt(std::string("fit ") + c.text, 0, 0, c.width, c.height);
        auto* label = rt->gameObject()->AddComponent<UiText>();
        label->text = c.text;
        label->fontSize = 60;
        label->minFontSize = c.minSize;
        label->bestFit = true;
        label->alignment = TextAnchor::MiddleCenter;
        engine.RunFrame();
        const UiRect box = label->drawnTextRect(), rect = label->drawnRect();
        // An empty box would pass all the bounds checks below, so the label must first have drawn
        // something.
        EXPECT_GT(box.width(), 0.0f);
        // One pixel of slack on each side allows for rounding and soft glyph edges.
        EXPECT_GE(box.min.x, rect.min.x - 1.0f);
        EXPECT_LE(box.max.x, rect.max.x + 1.0f);
        EXPECT_GE(box.min.y, rect.min.y - 1.0f);
        EXPECT_LE(box.max.y, rect.max.y + 1.0f);
        rt->gameObject()->SetActive(false);
    }

    // Tabs of one kind: the short caption takes the long one's smaller size.
    auto group = std::make_shared<UiTextSizeGroup>();
    std::vector<UiText*> tabs;
    for (const char* caption : {"Thành tựu", "Nhiệm vụ hằng ngày"}) {
        auto* rt = MakeAt(caption, 0, 300, 200, 60);
        auto* tab = rt->gameObject()->AddComponent<UiText>();
        tab->text = caption;
        tab->fontSize = 50;
        tab->minFontSize = 10;
        tab->bestFit = true;
        tab->sizeGroup = group;
        // The link goes both ways: the label points to its group and the group lists the label.
        group->Add(tab);
        tabs.push_back(tab);
    }
    engine.RunFrames(2);
    // The fitted size is what a caption could have on its own, the drawn size what the group
    // settled on. Both tabs have equal boxes, so the longer caption fits smaller and sets the size
    // for both.
    EXPECT_GT(tabs[0]->fittedPixelSize(), tabs[1]->fittedPixelSize());
    EXPECT_EQ(tabs[0]->drawnPixelSize(), tabs[1]->drawnPixelSize());
    EXPECT_EQ(tabs[0]->drawnPixelSize(), tabs[1]->fittedPixelSize());
}
