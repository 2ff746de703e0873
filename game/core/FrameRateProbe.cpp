// The one-time frame-rate probe: a slow device gets a lower render scale.
#include <cmath>
#include <string>

#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/core/Tarvo.h"

void GameManager::ChangeScreenResolution(float _fps) {
    const int c = static_cast<int>(std::ceil(_fps));
    float scale;
    if (c <= 15)
        scale = 0.5f;
    else if (c <= 24)
        scale = 0.7f;
    else
        return;
    const int w = static_cast<int>(std::ceil(static_cast<float>(scrWidth) * scale));
    const int h = static_cast<int>(std::ceil(static_cast<float>(scrHeight) * scale));
    Tarvo::Log("ChangeScreenResolution: " + std::to_string(w) + "x" + std::to_string(h));
    if (auto* renderer = eng::Renderer::Get()) renderer->SetRenderScale(scale);
}
