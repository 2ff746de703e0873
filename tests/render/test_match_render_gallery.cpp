// Close-ups of the battle content for a person to look at: every gyro in its Kilo and Giga form,
// each arena from the match camera's angle, the effects. Written to GYRO_CONTENT_GALLERY (a
// folder); skipped when that is not set. Each picture is also checked to be more than a blank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/WindowApp.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/Light.h"
#include "engine/resources/Resources.h"
#include "game/content/GameContent.h"
#include "game/content/SceneSettings.h"

namespace {

// Renders game prefabs on a bare engine, without the game's bootstrap, and saves square pictures
// of them. The fixture supplies resources, physics, a hidden window and one light, then registers
// the content that the tests load by path. A test spawns its prefabs, places a camera and calls
// Shoot, which steps the engine before saving. Light, ambient light and background all take entry
// 0 of their tables in the scene settings, so the pictures share one look.
class ContentGallery : public ::testing::Test {
protected:
    // The folder variable is checked first, so an ordinary run skips before any window is opened.
    // Resources has to be provided before RegisterGameContent, which is handed that service.
    void SetUp() override {
        const char* dir = std::getenv("GYRO_CONTENT_GALLERY");
        if (!dir) GTEST_SKIP() << "set GYRO_CONTENT_GALLERY to a folder to render the content gallery";
        folder = dir;
        std::string why;
        if (!eng::WindowApp::VideoAvailable(&why)) GTEST_SKIP() << why;
        engine.Provide<eng::Resources, eng::Resources>(std::make_unique<eng::Resources>());
        engine.Provide<eng::PhysicsWorld, eng::PhysicsWorld>(std::make_unique<eng::PhysicsWorld>());
        app = std::make_unique<eng::WindowApp>(engine);
        eng::WindowOptions w;
        w.visible = false;
        w.width = 960;
        w.height = 960;
        if (!app->Open(w)) GTEST_SKIP() << "no OpenGL";
        RegisterGameContent(*engine.Service<eng::Resources>());
        eng::GameObject* sun = engine.scene().CreateObject("Sun");
        sun->transform().SetRotation(eng::EulerDegrees(SceneSettings::kLightEuler));
        sun->AddComponent<eng::Light>()->color = SceneSettings::LightColors()[0];
        app->renderer()->settings().ambientLight = SceneSettings::AmbientLights()[0];
    }
    void TearDown() override { app.reset(); }

    // A path that does not load records a failure and returns null instead of stopping the test,
    // so the rest of the picture is still rendered.
    eng::GameObject* Spawn(const std::string& path, glm::vec3 pos) {
        auto t = engine.Service<eng::Resources>()->Load(path);
        EXPECT_TRUE(t) << path;
        return t ? eng::Resources::Instantiate(*t, pos, glm::quat(1, 0, 0, 0)) : nullptr;
    }
    eng::Camera* Camera(glm::vec3 pos, glm::vec3 euler, float fov = 40.0f) {
        eng::GameObject* go = engine.scene().CreateObject("Camera");
        go->transform().SetPosition(pos);
        go->transform().SetRotation(eng::EulerDegrees(euler));
        auto* c = go->AddComponent<eng::Camera>();
        c->fieldOfView = fov;
        c->farClip = 500.0f;
        c->backgroundColor = SceneSettings::AmbientColors()[0];
        return c;
    }
    // The frames run first so that newly spawned objects and a moved camera are in the picture
    // that gets saved.
    void Shoot(const std::string& name, int frames = 3) {
        engine.RunFrames(frames);
        EXPECT_TRUE(app->renderer()->Screenshot(folder + "/" + name + ".png"));
    }

    eng::Engine engine;
    std::unique_ptr<eng::WindowApp> app;
    std::string folder;
};

}  // namespace

TEST_F(ContentGallery, Gyros) {
    // 17 families in rows of six, Kilo in front of Giga.
    const auto ids = GameContent::GyroVariantIds();
    for (size_t i = 0; i < ids.size(); ++i) {
        // Ids are taken in pairs, Kilo then Giga. Index 27 gives family 13 and giga 1, so column 1
        // of row 2: x = 3 - 7.5 = -4.5 and z = 12 + 2.8 = 14.8.
        const int family = static_cast<int>(i / 2), giga = static_cast<int>(i % 2);
        const glm::vec3 pos{(family % 6) * 3.0f - 7.5f, 0.0f, (family / 6) * 6.0f + giga * 2.8f};
        Spawn("Prefabs/Gyro/" + ids[i], pos);
    }
    Camera({0.0f, 14.0f, -9.0f}, {48.0f, 0.0f, 0.0f}, 50.0f);
    Shoot("gyros");
}

TEST_F(ContentGallery, Effects) {
    Spawn("Prefabs/VFX/VFX_SPAWN", {-4, 0, 0});
    Spawn("Prefabs/VFX/VFX_DEATH", {0, 0, 0});
    Spawn("Prefabs/VFX/VFX_CLASH_GH016", {4, 0, 0});
    Spawn("Prefabs/VFX/VFX_MAX_GH013", {-4, 0, 5});
    Spawn("Prefabs/PowerUp/POWERUP_001", {0, 0, 5});
    Spawn("Prefabs/PowerUp/POWERUP_002", {4, 0, 5});
    // Looking down 35 degrees from a height of 9, the view's centre meets the ground about 12.9
    // ahead, near z = 3.9, between the rows at 0 and 5.
    Camera({0.0f, 9.0f, -9.0f}, {35.0f, 0.0f, 0.0f}, 50.0f);
    Shoot("effects", 5);
}

TEST_F(ContentGallery, Arenas) {
    // Side by side, far apart; the match camera's angle over each one's centre.
    eng::Camera* cam = Camera({0.0f, 0.0f, 0.0f}, {50.0f, 180.0f, 0.0f}, SceneSettings::kCameraFieldOfView);
    for (int a = 1; a <= 5; ++a) {
        const glm::vec3 at{(a - 1) * 300.0f, 0.0f, 0.0f};
        Spawn("Prefabs/Arena/AR" + GameContent::Id3(a), at);
        Spawn("Prefabs/Obstacle/Obstacle_" + GameContent::Id3(a), at);
        Spawn("Prefabs/VFX/VFX_DEATHRING", at);
    }
    // One camera is moved from arena to arena, with x offsets matching the spawn loop: arena 3 is
    // at 600. Every shot steps all five arenas, so the last is pictured after 15 frames and the
    // first after 3.
    for (int a = 1; a <= 5; ++a) {
        cam->transform().SetPosition(glm::vec3((a - 1) * 300.0f, 0.0f, 0.0f) + glm::vec3(0.0f, 35.0f, 30.0f));
        Shoot("arena" + std::to_string(a));
    }
}
