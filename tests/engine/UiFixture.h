#pragma once
// A headless engine with input and the UI system, and helpers to build UI and
// drive the pointer as a player would.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        input = engine.Provide<eng::Input, eng::Input>(std::make_unique<eng::Input>());
        ui = engine.Provide<eng::UiSystem, eng::UiSystem>(std::make_unique<eng::UiSystem>());
        ui->SetScreenSize({540, 960});
        canvasObject = engine.scene().CreateObject("Canvas");
        canvas = canvasObject->AddComponent<eng::Canvas>();
    }

    // A UI object with a RectTransform under `parent` (the canvas by default).
    eng::RectTransform* Make(const std::string& name, eng::GameObject* parent = nullptr) {
        eng::GameObject* go = engine.scene().CreateObject(name, &(parent ? parent : canvasObject)->transform());
        return go->AddComponent<eng::RectTransform>();
    }
    // Anchored at the canvas's bottom left: x, y, w, h in canvas units (y up).
    eng::RectTransform* MakeAt(const std::string& name, float x, float y, float w, float h,
                               eng::GameObject* parent = nullptr) {
        auto* rt = Make(name, parent);
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 0.0f};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        return rt;
    }
    // Window pixels of a canvas point.
    glm::vec2 Px(float x, float y) const { return canvas->CanvasToScreen({x, y}); }

    void Press(glm::vec2 p) {
        input->PointerPress(p);
        engine.RunFrame();
    }
    void MoveTo(glm::vec2 p) {
        input->PointerMove(p);
        engine.RunFrame();
    }
    void Release(glm::vec2 p) {
        input->PointerRelease(p);
        engine.RunFrame();
    }
    void Tap(glm::vec2 p) {
        Press(p);
        Release(p);
    }

    eng::Engine engine;
    eng::Input* input = nullptr;
    eng::UiSystem* ui = nullptr;
    eng::GameObject* canvasObject = nullptr;
    eng::Canvas* canvas = nullptr;
};
