#pragma once
// A hidden 540 x 960 window with the GL renderer, for tests that look at pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>

#include "engine/app/WindowApp.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/Image.h"
#include "tests/render/PixelSupport.h"

namespace rendertest {

// An overlay quad from `min` to `max` in pixels (y runs down): a solid colour, or an image.
inline eng::DrawQuad2D Quad(glm::vec2 min, glm::vec2 max, glm::vec4 color = glm::vec4(1.0f)) {
    eng::DrawQuad2D q;
    q.min = min;
    q.max = max;
    q.color = color;
    return q;
}
inline eng::DrawQuad2D Quad(glm::vec2 min, glm::vec2 max, eng::ImagePtr image) {
    eng::DrawQuad2D q = Quad(min, max);
    q.image = std::move(image);
    return q;
}

class GlTest : public ::testing::Test {
protected:
    static constexpr glm::vec4 kBackground{0.2f, 0.4f, 0.6f, 1.0f};

    void SetUp() override {
        std::string why;
        if (!eng::WindowApp::VideoAvailable(&why)) GTEST_SKIP() << "no display for rendered tests (" << why << ")";
        app = std::make_unique<eng::WindowApp>(engine);
        eng::WindowOptions o;
        o.visible = false;
        if (!app->Open(o)) GTEST_SKIP() << "no OpenGL 3.3 context on this display";
        renderer = app->renderer();
    }
    void TearDown() override { app.reset(); }

    // A camera at `pos` looking along +Z (identity rotation) unless turned.
    eng::Camera* MakeCamera(glm::vec3 pos = {0, 0, -5}, glm::vec3 euler = {0, 0, 0}) {
        eng::GameObject* go = engine.scene().CreateObject("Camera");
        go->transform().SetPosition(pos);
        go->transform().SetEulerAngles(euler);
        auto* cam = go->AddComponent<eng::Camera>();
        cam->backgroundColor = kBackground;
        cam->fieldOfView = 60.0f;
        return cam;
    }

    // Draws a frame and reads it back. With GYRO_TEST_SHOTS=DIR every frame is also saved there.
    eng::ImagePtr Frame() {
        engine.RunFrame(1.0f / 30.0f);
        if (const char* dir = std::getenv("GYRO_TEST_SHOTS")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            renderer->Screenshot(std::string(dir) + "/" + info->test_suite_name() + "." + info->name() + "." +
                                 std::to_string(++shots_) + ".png");
        }
        return renderer->CaptureFrame();
    }

    eng::Engine engine;
    std::unique_ptr<eng::WindowApp> app;
    eng::GLRenderer* renderer = nullptr;
    int shots_ = 0;
};

}  // namespace rendertest
