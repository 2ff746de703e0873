// A match in progress, rendered: the game started with its real content under a hidden window,
// a match spawned and fought for a few seconds, the frame checked and written to a PNG
// (GYRO_MATCH_SHOT_DIR, default /tmp) so that a person can look at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "engine/app/WindowApp.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldLabel.h"
#include "engine/resources/Resources.h"
#include "game/battle/ArenaDirector.h"
#include "game/battle/Autopilot.h"
#include "game/battle/Gyro.h"
#include "game/battle/MainCamera.h"
#include "game/battle/MatchState.h"
#include "game/core/ControllerScene.h"
#include "game/core/GameBootstrap.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/ProfileProperties.h"
#include "tests/render/PixelSupport.h"

namespace {

// Starts the whole game behind a hidden window, stages one situation, and judges the frame by
// counting its colours before saving it as a PNG. Rows of a parameter table drive the match test:
// the level goes into the player's profile and the file name, the seconds set how long the fight
// runs. The bootstrap calls back to open the window on its engine, and the tests then step frames
// by hand. The home test follows the same path with local variables in place of the fixture. In
// both, the window app has to be released before the game whose engine it was built on.
struct Shot {
    int level;
    const char* what;
    int seconds;  // of fighting before the picture
};

class MatchRender : public ::testing::TestWithParam<Shot> {
protected:
    // A skip here leaves the test body unrun but TearDown still follows, which works at either
    // point because resetting an empty pointer does nothing. The display is probed before the game
    // is built, so a machine without one loads no content.
    void SetUp() override {
        std::string why;
        if (!eng::WindowApp::VideoAvailable(&why)) GTEST_SKIP() << "no display for rendered tests (" << why << ")";
        GameBootstrap::Options o;
        o.seed = 11;
        o.gameContent = true;
        // Runs while GameBootstrap is being constructed, since opened is read right after that. It
        // only records the result of Open, because GTEST_SKIP in here would return from the lambda
        // and not from SetUp.
        o.addServices = [this](eng::Engine& e) {
            e.Provide<eng::PhysicsWorld, eng::PhysicsWorld>(std::make_unique<eng::PhysicsWorld>());
            app = std::make_unique<eng::WindowApp>(e);
            eng::WindowOptions w;
            w.visible = false;
            opened = app->Open(w);
        };
        o.buildScene = [](GameBootstrap& b) { b.engine().scene().CreateObject("Autopilot")->AddComponent<Autopilot>(); };
        game = std::make_unique<GameBootstrap>(o);
        if (!opened) GTEST_SKIP() << "no OpenGL 3.3 context on this display";
        ASSERT_TRUE(game->RunUntilStarted());
    }
    void TearDown() override {
        app.reset();  // before the engine goes away
        game.reset();
    }


    std::unique_ptr<eng::WindowApp> app;
    std::unique_ptr<GameBootstrap> game;
    bool opened = false;
};

}  // namespace

TEST_P(MatchRender, AMatchInProgressShowsArenaGyrosLabelsRingAndEffects) {
    const Shot shot = GetParam();
    eng::Engine& engine = game->engine();
    ProfileProperties::Instance()->SetLevelPlayer(shot.level);
    ArenaDirector::Instance()->LoadArena();
    ControllerScene::Instance()->mainCamera->SetCameraPosition(MainCamera::CAMERA_POSITION::GAMEPLAY);
    engine.RunFrames(5);
    GameManagerCalls::SpawnRandomizeGyro();
    // Gives up after 600 frames, which is 20 seconds at the 30 frames a second that the fight
    // length below is also counted in.
    ASSERT_TRUE(engine.RunUntil([&] { return MatchState::Instance()->isGameplay; }, 30 * 20));
    // A target that is already set is kept; otherwise the camera gets the player's gyro before the
    // fighting frames run.
    if (!ControllerScene::Instance()->mainCamera->target) ControllerScene::Instance()->mainCamera->target = MatchState::Instance()->GetGyroByType(GyroType::Player)->gameObject();
    // A few seconds of fighting: the gyros have met in the middle and clash.
    engine.RunFrames(30 * shot.seconds);

    ASSERT_GE(MatchState::Instance()->gyroParticipants.size(), 4u);
    int labels = 0;
    // Labels with empty text count as 0, so the total is of labels that have something to show.
    // The minimum of 4 matches the participants required above.
    for (auto* l : eng::FindObjectsOfType<eng::WorldLabel>()) labels += l->text.empty() ? 0 : 1;
    EXPECT_GE(labels, 4) << "every gyro carries its name";
    ASSERT_TRUE(ArenaDirector::Instance()->deathRing);
    EXPECT_TRUE(ArenaDirector::Instance()->deathRing->activeInHierarchy());

    eng::ImagePtr frame = app->renderer()->CaptureFrame();
    ASSERT_TRUE(frame);
    // An EXPECT, like the label count, so a picture that fails the check is still written below
    // and can be looked at.
    EXPECT_GT(rendertest::DistinctColours(*frame, 7), 120) << "a busy scene, not a blank or flat frame";
    const char* dir = std::getenv("GYRO_MATCH_SHOT_DIR");
    // The level in the name keeps the rows from overwriting each other: level 10 gives
    // /tmp/gyro_match_L10.png when the variable is unset.
    const std::string path = std::string(dir ? dir : "/tmp") + "/gyro_match_L" + std::to_string(shot.level) + ".png";
    EXPECT_TRUE(app->renderer()->Screenshot(path)) << path;
}

// The last argument names each case by its level, such as Level15. Test names must be unique
// within the suite, so two rows cannot share a level.
INSTANTIATE_TEST_SUITE_P(Levels, MatchRender,
                         ::testing::Values(Shot{1, "day, AR001, clear", 4}, Shot{10, "thunderstorm, AR002, storm", 3},
                                           Shot{15, "haunted, AR003, fog", 4}, Shot{20, "blood moon, AR004", 4},
                                           Shot{25, "thunderstorm, AR005, storm", 4}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// The home stage behind the home screen: the day look, the home camera, the equipped gyro.
TEST(HomeRender, TheDisplayGyroStandsInTheHomeCamerasView) {
    std::string why;
    if (!eng::WindowApp::VideoAvailable(&why)) GTEST_SKIP() << why;
    std::unique_ptr<eng::WindowApp> app;
    bool opened = false;
    GameBootstrap::Options o;
    o.gameContent = true;
    o.addServices = [&](eng::Engine& e) {
        e.Provide<eng::PhysicsWorld>(std::make_unique<eng::PhysicsWorld>());
        app = std::make_unique<eng::WindowApp>(e);
        eng::WindowOptions w;
        w.visible = false;
        opened = app->Open(w);
    };
    auto game = std::make_unique<GameBootstrap>(o);
    if (!opened) GTEST_SKIP() << "no OpenGL 3.3 context";
    ASSERT_TRUE(game->RunUntilStarted());
    ControllerScene* gm = ControllerScene::Instance();
    game->engine().RunFrames(10);
    ArenaDirector::Instance()->SetAmbient(true);
    gm->mainCamera->SetCameraPosition(MainCamera::CAMERA_POSITION::START);
    auto t = game->engine().Service<eng::Resources>()->Load("Prefabs/Gyro/GD051");
    eng::GameObject* display = eng::Resources::Instantiate(*t, gm->spawner->position(), glm::quat(1, 0, 0, 0));
    // The parent is set first, so the zero position that follows is relative to it: the gyro ends
    // at the parent's origin, wherever the spawner stood.
    display->transform().SetParent(gm->parentDisplayGyro, false);
    display->transform().SetLocalPosition(glm::vec3(0.0f));
    game->engine().RunFrames(20);
    eng::ImagePtr frame = app->renderer()->CaptureFrame();
    ASSERT_TRUE(frame);
    EXPECT_GT(rendertest::DistinctColours(*frame, 7), 60);
    // The gyro fills the middle of the picture: the centre is not the sky or the floor's colour.
    const uint8_t* centre = frame->At(frame->width / 2, frame->height / 2);
    const uint8_t* corner = frame->At(4, 4);
    // Sums the differences of channels 0 and 2 only. A centre of 200 and 60 against a corner of
    // 120 and 100 gives 80 + 40 = 120, which passes.
    EXPECT_GT(std::abs(int(centre[0]) - int(corner[0])) + std::abs(int(centre[2]) - int(corner[2])), 40);
    const char* dir = std::getenv("GYRO_MATCH_SHOT_DIR");
    EXPECT_TRUE(app->renderer()->Screenshot(std::string(dir ? dir : "/tmp") + "/gyro_home.png"));
    // Locals are destroyed in reverse order, which would take game before app, so app is released
    // by hand here.
    app.reset();
}
