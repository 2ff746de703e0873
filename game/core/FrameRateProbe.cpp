// The one-time frame-rate probe: a slow device gets a lower render scale.
#include "game/core/FrameRateProbe.h"

#include <cmath>
#include <string>

#include "engine/render/Renderer.h"
#include "game/core/Tarvo.h"

void FrameRateProbe::ProbeFrame(float frame) {
    if (!checkFPS) return;
    t += frame;
    // Moves a tenth of the way to each new frame time. Starting from 0, a first frame of 1/30 s
    // gives 1/300 s and an fps of 300; the three seconds let this settle before fps decides.
    deltaTime += (frame - deltaTime) * 0.1f;
    fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
    if (!scrn) {
        aFps += fps;
        fCount += 1;
        if (t >= 3.0f) {
            scrn = true;
            ChangeScreenResolution(fps);
        }
    }
}

void FrameRateProbe::ChangeScreenResolution(float _fps) {
    // Rounding up favours the higher scale: 15.2 becomes 16 and gets 0.7, while 24.1 becomes 25
    // and leaves the scale alone.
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
