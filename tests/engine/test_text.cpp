// Rich-text parsing, line breaking, measurement and rasterization of text.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/text/Font.h"
#include "engine/text/LineBreak.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"

using namespace eng;

namespace {

const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kRed{1, 0, 0, 1};

// Drops colour and weight, so a test can check that parsing lost no characters.
std::string Join(const std::vector<TextSpan>& spans) {
    std::string s;
    for (const auto& sp : spans) s += sp.text;
    return s;
}

}  // namespace

// Each row gives the exact spans expected. Closing an inner colour returns to the outer one,
// colour names ignore case and may be quoted, and bold combines with colour. A rejected tag joins
// the text around it, so "x</color>y" gives one span and not three.
TEST(RichText, SpansForTagsAndPlainTextForBadOnes) {
    struct Case {
        const char* input;
        std::vector<TextSpan> spans;
    };
    // Hex 80 is 128, so an alpha of 80 reads as 128/255, about 0.502. The named green is 128 as
    // well, not the full 255.
    const glm::vec4 blue{0, 0, 1, 1}, half{1, 0, 0, 128 / 255.0f}, green{0, 128 / 255.0f, 0, 1};
    const Case cases[] = {
        {"", {}},
        {"plain", {{"plain", kWhite, false}}},
        {"a<color=red>b</color>c", {{"a", kWhite, false}, {"b", kRed, false}, {"c", kWhite, false}}},
        {"<color=#0000FF>x</color>", {{"x", blue, false}}},
        {"<color=#ff000080>x</color>", {{"x", half, false}}},
        {"<color=\"green\">x</color>", {{"x", green, false}}},
        {"<color=red>a<color=blue>b</color>c</color>",
         {{"a", kRed, false}, {"b", blue, false}, {"c", kRed, false}}},
        {"<b>B</b><color=RED><b>x</b></color>", {{"B", kWhite, true}, {"x", kRed, true}}},
        // Unclosed, unknown, malformed and stray tags stay as written.
        {"<color=red>open", {{"<color=red>open", kWhite, false}}},
        {"x</color>y", {{"x</color>y", kWhite, false}}},
        {"<color=nocolour>x</color>", {{"<color=nocolour>x</color>", kWhite, false}}},
        {"<color=#12345>x</color>", {{"<color=#12345>x</color>", kWhite, false}}},
        {"<size=3>x</size>", {{"<size=3>x</size>", kWhite, false}}},
        {"a < b > c <color=red", {{"a < b > c <color=red", kWhite, false}}},
        // An unmatched outer open tag is text; the matched inner pair works.
        {"<color=red>a<color=blue>b</color>", {{"<color=red>a", kWhite, false}, {"b", blue, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        auto spans = ParseRichText(c.input);
        // Must stop the test on a mismatch, since the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(spans.size(), c.spans.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].text);
            EXPECT_EQ(spans[i].bold, c.spans[i].bold);
            // The tolerance is smaller than one 8-bit colour step (1/255, about 0.004), so a
            // channel that is off by one still fails.
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(spans[i].color[k], c.spans[i].color[k], 1e-3f);
        }
    }
}

// The tag's alpha scales the base alpha: 0.5 * 128/255 is about 0.251. Its colour replaces the
// base colour, and text after the closing tag gets the base back unchanged.
TEST(RichText, TagAlphaMultipliesBaseAlphaAndStripKeepsText) {
    auto spans = ParseRichText("<color=#ff000080>x</color>y", glm::vec4(0, 1, 0, 0.5f));
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_NEAR(spans[0].color.a, 0.5f * 128 / 255.0f, 1e-3f);
    EXPECT_EQ(spans[1].color, glm::vec4(0, 1, 0, 0.5f));
    EXPECT_EQ(StripRichText("Killed by: \n<color=red>Bob</color>"), "Killed by: \nBob");
    EXPECT_EQ(Join(ParseRichText("<color=red>x")), "<color=red>x");
}

TEST(Utf8, DecodeLengthPopAndMalformedBytes) {
    // The characters take 1, 2, 3 and 4 bytes, so every UTF-8 length is covered: 10 bytes count as
    // 4 characters, and each PopBack has to remove a whole one.
    std::string s = "aé日🎉";
    EXPECT_EQ(utf8::Length(s), 4u);
    EXPECT_EQ(utf8::Prefix(s, 2), "aé");
    utf8::PopBack(s);
    EXPECT_EQ(s, "aé日");
    utf8::PopBack(s);
    utf8::PopBack(s);
    EXPECT_EQ(s, "a");
    std::string bad = "a\xC3";  // truncated sequence
    // The lone lead byte counts as a character of its own, which lets PopBack remove it without
    // touching the "a" before it.
    EXPECT_EQ(utf8::Length(bad), 2u);
    utf8::PopBack(bad);
    EXPECT_EQ(bad, "a");
    std::string empty;
    utf8::PopBack(empty);
    EXPECT_TRUE(empty.empty());
}

// All these tests share the one FontLibrary, so language, faces and fallbacks set by one test
// carry over to the next. A test that changes them has to put them back.
class FontTest : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, so the bodies can rely on the main faces
    // being there.
    void SetUp() override {
        if (!FontLibrary::Get().available()) GTEST_SKIP() << "DejaVu fonts are not installed";
    }
    FontLibrary& lib = FontLibrary::Get();
};

TEST_F(FontTest, LineBreaksAndWrappingKeepWordsWhole) {
    TextStyle st;
    st.pixelSize = 20;
    TextLayout one = lib.Layout("Hello world", st);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.width, 0);

    TextLayout two = lib.Layout("Hello\nworld", st);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(two.height, 2 * two.lineHeight);
    EXPECT_EQ(two.lines[1].Plain(), "world");
    // The empty line between two newlines counts as a line and keeps its height.
    EXPECT_EQ(lib.Layout("a\n\nb", st).lines.size(), 3u);

    const int wordW = lib.Measure("Hello", st).x;
    // One and a half words is too narrow for "Hello world", so every space becomes a break. The
    // space at the break is dropped, as the exact comparisons below show.
    st.wrapWidth = wordW + wordW / 2;  // room for one word per line
    TextLayout wrapped = lib.Layout("Hello world again", st);
    ASSERT_EQ(wrapped.lines.size(), 3u);
    EXPECT_EQ(wrapped.lines[0].Plain(), "Hello");
    EXPECT_EQ(wrapped.lines[1].Plain(), "world");
    EXPECT_EQ(wrapped.lines[2].Plain(), "again");
    for (const auto& l : wrapped.lines) EXPECT_LE(l.width, st.wrapWidth);

    // A word wider than the line stays whole on a line of its own (the label then shrinks).
    st.wrapWidth = lib.Measure("WWW", TextStyle{.pixelSize = 20}).x;
    TextLayout overlong = lib.Layout("a WWWWWWWW b", st);
    ASSERT_EQ(overlong.lines.size(), 3u);
    EXPECT_EQ(overlong.lines[1].Plain(), "WWWWWWWW");
    EXPECT_GT(overlong.width, st.wrapWidth);
}

// Break opportunities by script: words stay whole, Chinese and Japanese break between characters
// but never before closing punctuation or small kana nor after an opening bracket, Thai breaks
// between dictionary words.
TEST(LineBreak, OpportunitiesFollowTheScript) {
    // The marks repeat the text with a bar at each allowed break. In "a  |b" both spaces stay with
    // the line before, and no bar stands before the first character, where no break is needed.
    struct Case {
        const char* text;
        const char* marks;  // '|' before each character a line may start at
    };
    const Case cases[] = {
        {"Resgatar 105", "Resgatar |105"},
        {"a  b", "a  |b"},
        {"Nâng cấp miễn phí", "Nâng |cấp |miễn |phí"},
        {"무료 업그레이드", "무료 |업그레이드"},
        {"ジャイロを10体倒す。", "ジャ|イ|ロ|を|10|体|倒|す。"},
        {"「報酬」を受け取る", "「報|酬」|を|受|け|取|る"},
        {"击倒！再来", "击|倒！|再|来"},
        {"ーパワー", "ー|パ|ワー"},
        {"Gyro Arenaを終了", "Gyro |Arena|を|終|了"},
        {"ภารกิจรายวัน", "ภารกิจ|ราย|วัน"},
        {"รับรางวัล 5 ครั้ง", "รับ|รางวัล |5 |ครั้ง"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint32_t> cps;
        std::string text = c.text;
        // Next moves i past the character it decodes, so the loop needs no step of its own.
        for (size_t i = 0; i < text.size();) cps.push_back(utf8::Next(text, i));
        // One flag per code point, not per byte: breaks[i] says whether a line may start at
        // cps[i].
        const std::vector<bool> breaks = linebreak::Opportunities(cps);
        std::string marked;
        for (size_t i = 0; i < cps.size(); ++i) {
            if (breaks[i]) marked += '|';
            utf8::Append(marked, cps[i]);
        }
        EXPECT_EQ(marked, c.marks);
    }
}

TEST_F(FontTest, CjkTextWrapsBetweenCharactersKeepingPunctuationOnItsLine) {
    TextStyle st{.pixelSize = 20};
    // Room for the first five of eleven characters, so the text needs at least two lines although
    // it has no spaces to break at.
    st.wrapWidth = lib.Measure("ジャイロを", st).x;
    if (lib.Layout("漢", st).missingGlyphs) GTEST_SKIP() << "no CJK font";
    TextLayout l = lib.Layout("ジャイロを10体倒す。", st);
    ASSERT_GE(l.lines.size(), 2u);
    std::string all;
    for (const auto& line : l.lines) {
        EXPECT_LE(line.width, st.wrapWidth);
        // A search from the end limited to position 0 can match just at the start, so a result of
        // 0 means the line begins with the full stop.
        EXPECT_NE(line.Plain().rfind("。", 0), 0u) << "no line starts with a full stop";
        all += line.Plain();
    }
    // With no spaces to drop at the breaks, the joined lines must give back the whole input.
    EXPECT_EQ(all, "ジャイロを10体倒す。");
}

// Characters the main face lacks come from the fallback chain, opened only when one is needed;
// with no fallback at all they are counted as missing glyphs.
TEST_F(FontTest, FallbackChainCoversNamesInAnyScriptAndOpensLazily) {
    // Starts from a chain with no file opened, whatever earlier tests opened in the shared
    // library; the count of 0 below depends on it.
    lib.SetLanguage("en");
    TextStyle st{.pixelSize = 24};
    EXPECT_EQ(lib.Layout("Zoé Über", st).missingGlyphs, 0);
    EXPECT_EQ(lib.openedFallbacks(), 0) << "Latin text opens no fallback file";
    TextLayout mixed = lib.Layout("Zoé Über 漢字😀🎮 ไจโร", st);
    if (!std::filesystem::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")) GTEST_SKIP();
    EXPECT_EQ(mixed.missingGlyphs, 0);
    EXPECT_GE(lib.openedFallbacks(), 3) << "CJK, Thai and symbols";
    ASSERT_EQ(mixed.lines.size(), 1u);
    std::vector<std::string> faces;
    // A line is split into pieces, each with the font that draws it, so the file names show which
    // faces were really used.
    for (const auto& p : mixed.lines[0].pieces) faces.push_back(std::filesystem::path(p.font->path()).filename());
    EXPECT_NE(std::find(faces.begin(), faces.end(), "NotoSansCJK-Regular.ttc"), faces.end());
    EXPECT_NE(std::find(faces.begin(), faces.end(), "Loma.otf"), faces.end());
    EXPECT_NE(std::find(faces.begin(), faces.end(), "Symbola_hint.ttf"), faces.end());

    lib.ClearFallbacks();
    // The three missing are the two Han characters and the game controller.
    EXPECT_EQ(lib.Layout("Zoé 漢字😀🎮", st).missingGlyphs, 3) << "DejaVu has the smiley, not the rest";
    // Builds the usual chain again after ClearFallbacks emptied it.
    lib.SetLanguage("en");
}

TEST_F(FontTest, TheLanguageChoosesTheHanFormsAndTheThaiFace) {
    if (!std::filesystem::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")) GTEST_SKIP();
    // One character, three faces of the collection: its Japanese, Korean and Chinese forms.
    std::vector<long> forms;
    // A .ttc file holds several faces, and faceIndex tells which one was opened. The path is the
    // same for all three languages, so the index is what tells them apart.
    for (const char* lang : {"ja", "ko", "zh"}) {
        lib.SetLanguage(lang);
        Font* f = lib.FaceFor(0x9AA8, false);  // 骨 is drawn differently in the three
        ASSERT_TRUE(f);
        forms.push_back(f->faceIndex());
    }
    EXPECT_EQ(forms, (std::vector<long>{0, 1, 2}));
    lib.SetLanguage("th");
    // U+0E01 is the first letter of the Thai alphabet.
    Font* thai = lib.FaceFor(0x0E01, false);
    ASSERT_TRUE(thai);
    EXPECT_EQ(std::filesystem::path(thai->path()).filename(), "Loma.otf");
    lib.SetLanguage("en");
}

TEST_F(FontTest, TagsDoNotTakeSpaceAndBoldIsWider) {
    TextStyle st;
    st.pixelSize = 24;
    // Runs are measured apart, so a coloured run may round by a pixel.
    const glm::ivec2 tagged = lib.Measure("<color=red>Bob</color> joined", st), plain = lib.Measure("Bob joined", st);
    EXPECT_NEAR(tagged.x, plain.x, 1);
    EXPECT_EQ(tagged.y, plain.y);
    // Empty text has no height either, not the height of one blank line.
    EXPECT_EQ(lib.Measure("", st), glm::ivec2(0, 0));
    TextStyle bold = st;
    bold.bold = true;
    EXPECT_GT(lib.Measure("Gyro Arena", bold).x, lib.Measure("Gyro Arena", st).x);
    EXPECT_GT(lib.Measure("Gyro", TextStyle{.pixelSize = 48}).x, lib.Measure("Gyro", st).x);
    // With rich text off the tags are drawn as ordinary characters, so the same string gets wider.
    st.richText = false;
    EXPECT_GT(lib.Measure("<color=red>Bob</color>", st).x, lib.Measure("Bob", st).x);
}

// A face is opened once and serves every size: each size measures as a face opened only at it.
TEST_F(FontTest, OneOpenFaceServesEverySizeAsAFreshOneWould) {
    // Both fonts are opened directly from the path, outside the library, so timesOpened counts
    // just what this test does.
    Font shared(lib.Face(false)->path());
    // The sizes go up and down and come back to 12, so anything left over from the size before
    // would show as a difference from the fresh face.
    for (int px : {12, 48, 24, 12, 96}) {
        SCOPED_TRACE(px);
        Font fresh(shared.path());
        EXPECT_EQ(shared.Width("Gyro Arena", px), fresh.Width("Gyro Arena", px));
        EXPECT_EQ(shared.LineHeight(px), fresh.LineHeight(px));
        EXPECT_EQ(shared.Ascent(px), fresh.Ascent(px));
        // Also makes the shared face switch to half the size and so leaves it at another size
        // before the next round.
        EXPECT_GT(shared.Width("Gyro Arena", px), shared.Width("Gyro Arena", px / 2));
    }
    EXPECT_EQ(shared.timesOpened(), 1);
}

TEST_F(FontTest, RenderColoursRunsAndAlignsLines) {
    TextStyle st;
    st.pixelSize = 32;
    st.align = HorizontalAlign::Right;
    TextLayout layout;
    // Render also fills the layout passed by pointer, so the image is checked against the same
    // line height and width it was drawn with.
    ImagePtr img = lib.Render("<color=#00ff00>II</color>\nI", st, &layout);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, layout.width);
    EXPECT_EQ(img->height, 2 * layout.lineHeight);
    EXPECT_TRUE(layout.hasColorTags);
    // Opaque pixels of the first line are green; of the second, white.
    int green = 0, white = 0, leftHalfSecondLine = 0;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) {
            const uint8_t* p = img->At(x, y);
            // Skips the background and the soft edges of the glyphs; the exact colour tests below
            // need nearly opaque pixels.
            if (p[3] < 250) continue;
            if (y < layout.lineHeight && p[0] == 0 && p[1] == 255 && p[2] == 0) ++green;
            if (y >= layout.lineHeight && p[0] == 255 && p[1] == 255 && p[2] == 255) {
                ++white;
                // "I" is about half as wide as "II", which sets the image width, so right-aligned
                // it leaves the left half of its line empty.
                if (x < img->width / 2) ++leftHalfSecondLine;
            }
        }
    EXPECT_GT(green, 20);
    EXPECT_GT(white, 10);
    EXPECT_EQ(leftHalfSecondLine, 0) << "the short line is right-aligned";
    // Empty text gives no image at all, so callers have to expect null.
    EXPECT_EQ(lib.Render("", st), nullptr);
}

TEST_F(FontTest, MissingGlyphsComeFromTheFallbackFace) {
    const std::string mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(mono)) GTEST_SKIP();
    Font monoFace(mono), sansFace(sans);
    // A character the sans face has and the mono face lacks.
    uint32_t cp = 0;
    // Searches a range of symbols and dingbats and stops at the first match. Looking the character
    // up keeps the test from depending on the glyph set of one font release.
    for (uint32_t c = 0x2600; c < 0x2800 && !cp; ++c)
        if (sansFace.HasGlyph(c) && !monoFace.HasGlyph(c)) cp = c;
    if (!cp) GTEST_SKIP() << "no glyph to test the fallback with";
    std::string ch;
    utf8::Append(ch, cp);

    // Sets the mono face for both regular and bold and empties the chain, so nothing can supply
    // the character in the first layout.
    lib.SetFaces(mono, mono);
    lib.ClearFallbacks();
    TextStyle st{.pixelSize = 24};
    TextLayout without = lib.Layout("a" + ch, st);
    lib.AddFallback(sans);
    TextLayout with = lib.Layout("a" + ch, st);
    ASSERT_EQ(with.lines.size(), 1u);
    // The "a" stays with the mono face and the symbol comes from the sans face; a change of font
    // starts a new piece. Without the fallback, both characters stay in a single piece.
    ASSERT_EQ(with.lines[0].pieces.size(), 2u);
    EXPECT_EQ(with.lines[0].pieces[1].font->path(), sans);
    EXPECT_EQ(without.lines[0].pieces.size(), 1u);
    // Back to the usual faces for the other tests.
    lib.SetFaces("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // Removes the sans face added above, which would otherwise stay in the shared library's chain.
    lib.ClearFallbacks();
}
