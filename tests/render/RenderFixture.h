#pragma once
// A hidden 540 x 960 window with the GL renderer, for tests that look at pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/app/WindowApp.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/Image.h"

namespace rendertest {

inline glm::ivec4 Px(const eng::Image& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

inline glm::ivec4 ToBytes(const glm::vec4& c) { return glm::ivec4(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f)); }

inline bool Near(glm::ivec4 a, glm::ivec4 b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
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
