// Cameras without a window: which one is the main one, and screen <-> world.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/NullRenderer.h"

using namespace eng;

class CameraTest : public ::testing::Test {
protected:
    // The null renderer gives the cameras a 540 x 960 screen without a window, and the expected
    // pixel positions below depend on that size.
    CameraTest() { engine.Provide<Renderer, NullRenderer>(std::make_unique<NullRenderer>(540, 960)); }
    Camera* Make(const std::string& tag, int depth) {
        GameObject* go = engine.scene().CreateObject("Cam " + tag);
        go->tag = tag;
        auto* c = go->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
    Engine engine;
};

TEST_F(CameraTest, TheMainCameraIsTheActiveTaggedOneWithTheHighestDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = Make("Untagged", 5);
    // With no tagged camera, an untagged one serves as the main one.
    EXPECT_EQ(Camera::main(), plain);
    Camera* home = Make("MainCamera", 0);
    Camera* gameplay = Make("MainCamera", 1);
    // The untagged camera has depth 5 against 1 here, so depth is compared only among cameras of
    // equal tag standing.
    EXPECT_EQ(Camera::main(), gameplay) << "tagged beats untagged, then depth";
    gameplay->gameObject()->SetActive(false);  // the match camera switched off: the home one draws
    EXPECT_EQ(Camera::main(), home);
    home->SetEnabled(false);
    EXPECT_EQ(Camera::main(), plain);
    // No frame runs before the next check, so the camera must drop out as soon as Destroy is
    // called.
    engine.scene().Destroy(plain->gameObject());
    EXPECT_EQ(Camera::main(), nullptr) << "an object being destroyed no longer draws";
}

TEST_F(CameraTest, ScreenPointsAndRaysAgree) {
    Camera* cam = Make("MainCamera", 0);
    cam->transform().SetPosition({0, 35, 30});
    cam->transform().SetEulerAngles({50, 180, 0});  // the match camera: above and behind, looking back along -Z
    const glm::vec3 points[] = {{0, 0, 0}, {3, 0, -2}, {-4, 1, 5}};
    for (const glm::vec3& p : points) {
        glm::vec3 s = cam->WorldToScreenPoint(p);
        ScreenRay ray = cam->ScreenPointToRay({s.x, s.y});
        glm::vec3 toPoint = p - ray.origin;
        // The cross product of two unit vectors has the sine of their angle as its length, so zero
        // means the ray runs along the line to the point.
        EXPECT_NEAR(glm::length(glm::cross(ray.direction, glm::normalize(toPoint))), 0.0f, 1e-3f);
        // The z of a screen point is its depth along the camera's forward axis, not its distance.
        // For the world origin, forward is about (0, -0.766, -0.643) and the offset (0, -35, -30),
        // which gives about 46.1.
        EXPECT_NEAR(s.z, glm::dot(toPoint, cam->transform().forward()), 1e-3f);
    }
    // A point straight ahead lands mid-screen at any distance: 540 / 2 = 270 and 960 / 2 = 480.
    glm::vec3 centre = cam->WorldToScreenPoint(cam->transform().position() + cam->transform().forward() * 10.0f);
    EXPECT_NEAR(centre.x, 270.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-2f);
    // Seen from behind, world +X is on the left of the picture, and up is up.
    EXPECT_LT(cam->WorldToScreenPoint({5, 0, 0}).x, cam->WorldToScreenPoint({0, 0, 0}).x);
    // Screen y runs down, so a smaller y is higher in the picture.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).y, cam->WorldToScreenPoint({0, 0, 0}).y) << "farther is higher";
}

TEST_F(CameraTest, LightShinesAlongItsForward) {
    GameObject* go = engine.scene().CreateObject("Sun");
    go->transform().SetEulerAngles({90, 0, 0});
    auto* light = go->AddComponent<Light>();
    EXPECT_EQ(Light::main(), light);
    glm::vec3 d = light->direction();
    EXPECT_NEAR(d.y, -1.0f, 1e-5f) << "pitched 90 degrees down: straight down";
}
