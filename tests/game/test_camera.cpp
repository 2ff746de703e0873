// The camera controller: the match camera eases in over the followed gyro, climbs with the
// player's knock-outs, hands over to the home camera, and shakes.
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/battle/MainCamera.h"
#include "game/core/ControllerScene.h"
#include "tests/game/ArenaFixture.h"

namespace {

// Fixture that starts the game, takes the main camera from ControllerScene and makes a target away
// from the origin, so that a camera which ignored it would end up in the wrong place. Tests give
// the camera its target and a position, run frames and compare where it stands. The offset takes
// one second to arrive, which is why most waits are just over thirty frames.
class CameraTest : public GameFixture {
protected:
    void SetUp() override {
        StartGame();
        cam = ControllerScene::Instance()->mainCamera.Get();
        ASSERT_TRUE(cam);
        target = engine().scene().CreateObject("Target");
        target->transform().SetPosition({3.0f, 0.0f, -2.0f});
    }
    glm::vec3 CameraPosition() const { return cam->cameraGameplay->transform().position(); }
    static void ExpectNear(glm::vec3 a, glm::vec3 b, float tol = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }

    MainCamera* cam = nullptr;
    eng::GameObject* target = nullptr;
};

}  // namespace

TEST_F(CameraTest, TheMatchCameraEasesInAndSettlesAboveAndBehindTheTarget) {
    cam->target = target;
    cam->SetCameraPosition(MainCamera::CAMERA_POSITION::GAMEPLAY);
    EXPECT_TRUE(cam->cameraGameplay->activeSelf());
    EXPECT_FALSE(cam->cameraHome->activeSelf());
    engine().RunFrame();
    // One frame in: t = frame time, and the offset has moved that fraction of the way.
    const float a = eng::Time::deltaTime();
    ExpectNear(cam->addCamPos, MainCamera::kGameplayOffset * a);
    engine().RunFrames(31);  // past one second: the offset has arrived
    // The target at (3, 0, -2) plus the full offset (0, 35, 30).
    ExpectNear(CameraPosition(), glm::vec3(3.0f, 35.0f, 28.0f));
    const glm::vec3 forward = cam->cameraGameplay->transform().forward();
    ExpectNear(forward, eng::EulerDegrees(MainCamera::kGameplayEuler) * glm::vec3(0, 0, 1));
    // The sine of 50 degrees is about 0.77, so the y part is near -0.77.
    EXPECT_LT(forward.y, -0.7f) << "pitched down 50 degrees";
    EXPECT_LT(forward.z, 0.0f) << "looking back along -z";

    target->transform().SetPosition({-1.0f, 0.0f, 5.0f});  // it follows at once
    // A single frame is enough: only the offset is eased, and it has already arrived. The new
    // place is (-1, 0, 5) + (0, 35, 30).
    engine().RunFrame();
    ExpectNear(CameraPosition(), glm::vec3(-1.0f, 35.0f, 35.0f));
}

TEST_F(CameraTest, KnockOutsByThePlayerLiftTheCameraUntilTheNextMatch) {
    cam->target = target;
    cam->SetCameraPosition(MainCamera::CAMERA_POSITION::GAMEPLAY);
    cam->increment += 2;
    cam->increment += 2;  // two kills
    engine().RunFrames(35);
    // The increment of 4 is added to both height and distance: 35 + 4 = 39 and 30 + 4 = 34.
    ExpectNear(CameraPosition() - target->transform().position(), glm::vec3(0.0f, 39.0f, 34.0f));
    cam->ResetCamera();
    // The lift is gone after one frame, without another second of easing.
    engine().RunFrame();
    ExpectNear(CameraPosition() - target->transform().position(), MainCamera::kGameplayOffset);
}

TEST_F(CameraTest, TheHomePositionSwitchesToTheHomeCamera) {
    cam->target = target;
    cam->SetCameraPosition(MainCamera::CAMERA_POSITION::START);
    EXPECT_FALSE(cam->cameraGameplay->activeSelf());
    EXPECT_TRUE(cam->cameraHome->activeSelf());
    EXPECT_EQ(cam->currentCameraPosition, MainCamera::CAMERA_POSITION::START);
    const glm::vec3 home = cam->cameraHome->transform().position();
    engine().RunFrames(35);
    // The offset still eases to its start value, though the home camera does not use it.
    ExpectNear(cam->addCamPos, MainCamera::kStartOffset);
    EXPECT_EQ(cam->cameraHome->transform().position(), home) << "never moved by code";
}

TEST_F(CameraTest, AShakeJoltsTheLensAndBringsItBack) {
    cam->SetCameraPosition(MainCamera::CAMERA_POSITION::GAMEPLAY);
    engine().RunFrames(35);
    ASSERT_TRUE(cam->animator);
    // The shake is read in local space, so the camera's own place in the world does not enter into
    // it.
    eng::Transform& lens = cam->animator->transform();
    cam->DoShake();
    EXPECT_TRUE(cam->animator->IsPlaying("Shake"));
    engine().RunFrames(2);
    EXPECT_GT(glm::length(lens.localPosition()), 0.05f);
    // Seventeen frames in all, about 0.57 s: the clip has ended and the lens must be back at
    // exactly zero, or each shake would leave it a little further off.
    engine().RunFrames(15);
    EXPECT_FALSE(cam->animator->IsPlaying());
    EXPECT_EQ(lens.localPosition(), glm::vec3(0.0f));
}
