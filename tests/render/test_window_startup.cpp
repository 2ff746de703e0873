// The window game's start: the loading screen is drawn first, and the game loads behind it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/app/GameSession.h"
#include "game/core/GameManager.h"
#include "game/data/DatabaseManager.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"
#include "tests/render/PixelSupport.h"
#include "tests/render/WindowSupport.h"
#include "tests/render/RenderFixture.h"

namespace {

using rendertest::Near;
using rendertest::Px;

// Hidden (frames stay offscreen) and shown: a shown window gets the loading screen drawn straight
// into it, and reads it back from there.
class WindowStartUp : public ::testing::TestWithParam<bool> {};

TEST_P(WindowStartUp, TheLoadingScreenIsShownFirstAndTheGameLoadsBehindIt) {
    const bool shown = GetParam();
    std::string why;
    if (!eng::WindowApp::VideoAvailable(&why, shown)) GTEST_SKIP() << "no display for rendered tests (" << why << ")";
    std::unique_ptr<eng::WindowApp> app;
    GameSessionOptions o;
    o.seed = 21;
    o.lang = "en";
    o.loadInFrames = true;
    o.openWindow = HiddenWindowOpener(app);
    if (shown)
        o.openWindow = [&app](eng::Engine& e) {
            app = std::make_unique<eng::WindowApp>(e);
            return app->Open(eng::WindowOptions{});
        };
    auto game = std::make_unique<GameSession>(o);
    if (!game->windowOpened()) GTEST_SKIP() << "no OpenGL 3.3 context on this display";
    eng::Engine& engine = game->engine();
    eng::Scene& scene = engine.scene();
    auto frame = [&] {
        app->PumpEvents();
        engine.RunFrame(1.0f / 30.0f);
    };

    // Up to the first frame only the loading screen exists: no tables, no controller, no screens.
    UILoading* loading = scene.FindObjectOfType<UILoading>(true);
    ASSERT_TRUE(loading);
    EXPECT_FALSE(game->bootstrap().loaded());
    EXPECT_EQ(scene.FindObjectOfType<DatabaseManager>(true), nullptr) << "no tables, not even an empty set";
    EXPECT_EQ(scene.FindObjectOfType<GameManager>(true), nullptr);
    int pictures = 0;
    for (const eng::UiImage* image : scene.FindObjectsOfType<eng::UiImage>(true))
        if (image->sprite && image->sprite->image->paintsAlone) {
            ++pictures;
            EXPECT_TRUE(image->sprite->image->realized()) << image->sprite->name << ": painted while the window opened";
        }
    EXPECT_GT(pictures, 0);
    frame();
    EXPECT_EQ(app->renderer()->framesRendered(), 1u);
    EXPECT_EQ(scene.FindObjectOfType<GameManager>(true), nullptr) << "the first frame is drawn before anything loads";
    EXPECT_EQ(engine.Service<eng::PhysicsWorld>(), nullptr) << "nor is the physics world made before it";
    eng::ImagePtr first = app->renderer()->CaptureFrame();
    ASSERT_TRUE(first);
    EXPECT_TRUE(Near(Px(*first, 270, 4), {0x2A, 0x4F, 0xB8, 255}, 12)) << "the loading screen's sky, not an empty frame";

    // Then a step a frame, the bar never going back, up to the home screen with the bar full.
    float fill = loading->fillAmount();
    int framesToLoad = 0;
    bool home = false;
    for (int i = 0; i < 900 && !home; ++i) {
        frame();
        if (!game->bootstrap().loaded()) ++framesToLoad;
        if (loading->gameObject()->activeInHierarchy()) {
            EXPECT_GE(loading->fillAmount(), fill) << "frame " << i;
            fill = loading->fillAmount();
        }
        if (!game->bootstrap().loaded()) continue;  // ui() would make an empty manager before the real one
        UIManager* ui = game->ui();
        home = ui && ui->isInitDone() && ui->home && ui->home->activeInHierarchy();
    }
    EXPECT_TRUE(home);
    EXPECT_NE(engine.Service<eng::PhysicsWorld>(), nullptr);
    EXPECT_GE(framesToLoad, 1) << "the tables, then the content and the scene, in frames of their own";
    EXPECT_TRUE(game->bootstrap().dataProblems().empty());
    EXPECT_FLOAT_EQ(loading->fillAmount(), 1.0f);
    EXPECT_EQ(loading->labelTitle->text, "GYRO ARENA") << "the texts follow the tables";
    app.reset();  // before the engine goes away
    game.reset();
}

INSTANTIATE_TEST_SUITE_P(HiddenAndShown, WindowStartUp, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Shown" : "Hidden"; });

}  // namespace
