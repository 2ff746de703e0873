// The UI drawn by the GL renderer: where the layout says things are, the
// pixels show them (colours, rounded corners, text, clipping, fades, the
// pressed look), and the code-drawn sprites come out on screen.
#include "RenderFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/content/GameIcons.h"

using namespace eng;
using rendertest::GlTest;
using rendertest::Near;
using rendertest::Px;
using rendertest::ToBytes;

class UiRenderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        MakeCamera();
        ui = engine.Provide<UiSystem, UiSystem>(std::make_unique<UiSystem>());
        canvasObject = engine.scene().CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    // x, y, w, h in canvas units from the bottom left (1080 x 1920 on a 540 x 960 window).
    RectTransform* Box(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
        GameObject* go = engine.scene().CreateObject(name, &(parent ? parent : canvasObject)->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        return rt;
    }
    UiImage* Panel(const std::string& name, float x, float y, float w, float h, glm::vec4 color,
                   GameObject* parent = nullptr) {
        auto* img = Box(name, x, y, w, h, parent)->gameObject()->AddComponent<UiImage>();
        img->color = color;
        return img;
    }
    bool IsBackground(const Image& img, int x, int y) { return Near(Px(img, x, y), ToBytes(kBackground), 2); }

    UiSystem* ui = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiRenderTest, ScreenShowsWhatTheLayoutSays) {
    ASSERT_EQ(renderer->screenWidth(), 540);
    Panel("red", 0, 0, 540, 480, {1, 0, 0, 1});  // window x 0..270, y 720..960
    auto* button = Panel("button", 600, 1400, 400, 200, {0, 1, 0, 1});  // window x 300..500, y 160..260
    button->sprite = SpriteFactory::RoundedRect(128, 128, 48);
    button->type = UiImageType::Sliced;
    auto* click = button->gameObject()->AddComponent<UiButton>();
    int clicks = 0;
    click->onClick.AddListener([&] { ++clicks; });

    auto* label = Box("title", 0, 1000, 1080, 200)->gameObject()->AddComponent<UiText>();  // y 360..460
    label->text = "GYRO <color=#ffff00>ARENA</color>";
    label->fontSize = 100;
    label->bold = true;
    label->alignment = TextAnchor::MiddleCenter;

    // A list clipped to x 300..500, y 760..860; its one row is far taller.
    auto* view = Box("list", 600, 200, 400, 200);
    auto* scroll = view->gameObject()->AddComponent<UiScrollView>();
    auto* content = Box("content", 0, 0, 0, 0, view->gameObject());
    content->gameObject()->AddComponent<UiVerticalLayout>();
    scroll->content = content;
    Box("row", 0, 0, 0, 900, content->gameObject())->gameObject()->AddComponent<UiImage>()->color = {0, 0, 1, 1};

    // A white panel at half alpha: x 20..120, y 20..120.
    auto* faded = Panel("faded", 40, 1680, 200, 200, {1, 1, 1, 1});
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;

    ImagePtr f = Frame();
    ASSERT_TRUE(f);
    EXPECT_TRUE(Near(Px(*f, 100, 900), {255, 0, 0, 255}));
    EXPECT_TRUE(IsBackground(*f, 280, 900)) << "the red panel ends at x 270";
    EXPECT_TRUE(Near(Px(*f, 400, 210), {0, 255, 0, 255}));
    EXPECT_TRUE(IsBackground(*f, 301, 161)) << "rounded corner";
    EXPECT_TRUE(Near(Px(*f, 312, 210), {0, 255, 0, 255})) << "straight edge";
    EXPECT_TRUE(Near(Px(*f, 400, 800), {0, 0, 255, 255}));
    EXPECT_TRUE(IsBackground(*f, 400, 750)) << "the row is clipped above the list";
    EXPECT_TRUE(IsBackground(*f, 400, 870)) << "and below it";
    const glm::ivec4 half = glm::ivec4(glm::round((glm::vec4(1.0f) + kBackground) * 0.5f * 255.0f));
    EXPECT_TRUE(Near(Px(*f, 70, 70), half, 3));

    // Text: white and yellow glyph pixels inside the label's band, nothing above or below it.
    int white = 0, yellow = 0, outside = 0;
    for (int y = 330; y < 490; ++y)
        for (int x = 0; x < 540; ++x) {
            glm::ivec4 p = Px(*f, x, y);
            const bool inBand = y >= 360 && y < 460;
            if (Near(p, {255, 255, 255, 255}, 8)) (inBand ? white : outside)++;
            if (Near(p, {255, 255, 0, 255}, 8)) (inBand ? yellow : outside)++;
        }
    EXPECT_GT(white, 200);
    EXPECT_GT(yellow, 200);
    EXPECT_EQ(outside, 0);

    // Holding the pointer on the button shows its pressed look; releasing clicks.
    Input* in = engine.Service<Input>();
    in->PointerPress({400, 210});
    f = Frame();
    const glm::ivec4 pressed = Px(*f, 400, 210);
    EXPECT_NEAR(pressed.g, 199, 3);
    in->PointerRelease({400, 210});
    f = Frame();
    EXPECT_TRUE(Near(Px(*f, 400, 210), {0, 255, 0, 255}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiRenderTest, CodeDrawnSpritesReachTheScreen) {
    // A sheet of every icon, the coin and the gem, 120 units (60 pixels) each.
    std::vector<SpritePtr> sprites;
    for (int i = 0; i <= static_cast<int>(GameIcon::Video); ++i)
        sprites.push_back(GameIcons::Make(static_cast<GameIcon>(i), 96));
    sprites.push_back(GameIcons::Coin(96));
    sprites.push_back(GameIcons::Gem(96));
    sprites.push_back(SpriteFactory::Star(96, {1, 0.8f, 0.1f, 1}));
    sprites.push_back(SpriteFactory::Ring(96, 10));
    std::vector<glm::ivec2> cells;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const int col = static_cast<int>(i % 6), row = static_cast<int>(i / 6);
        auto* img = Panel("s" + std::to_string(i), 60 + col * 160, 1700 - row * 160, 120, 120, {1, 1, 1, 1});
        img->sprite = sprites[i];
        cells.push_back({30 + col * 80, static_cast<int>(960 - (1700 - row * 160 + 120) * 0.5f)});
    }
    // Coloured rounded buttons with a border, as the menus use them.
    auto* b = Panel("framed", 60, 800, 600, 160, {1, 1, 1, 1});
    b->sprite = SpriteFactory::RoundedRect(96, 96, 36, {1.0f, 0.62f, 0.1f, 1}, 6, {0.45f, 0.2f, 0.0f, 1});
    b->type = UiImageType::Sliced;
    ImagePtr f = Frame();
    ASSERT_TRUE(f);
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        int ink = 0;
        for (int y = cells[i].y; y < cells[i].y + 60; ++y)
            for (int x = cells[i].x; x < cells[i].x + 60; ++x) ink += !IsBackground(*f, x, y);
        EXPECT_GT(ink, 60 * 60 / 25);
        EXPECT_TRUE(IsBackground(*f, cells[i].x, cells[i].y)) << "clear corner";
    }
    EXPECT_TRUE(Near(Px(*f, 180, 520), ToBytes(glm::vec4(1.0f, 0.62f, 0.1f, 1)), 3)) << "button face";
    EXPECT_TRUE(Near(Px(*f, 180, 481), ToBytes(glm::vec4(0.45f, 0.2f, 0.0f, 1)), 12)) << "button border";
}
