/*
 * Holds what backends share: the fog curve, the render scale with its pin, and the scene size
 * derived from both screen and scale.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

float RenderSettings::FogVisibility(float d) const {
    if (!fog) return 1.0f;
    switch (fogMode) {
        case FogMode::Linear:
            // With fog from 20 to 120, distance 70 gives 0.5; an empty or inverted range becomes a
            // hard edge at fogEnd, avoiding a division by zero.
            return fogEnd > fogStart ? std::clamp((fogEnd - d) / (fogEnd - fogStart), 0.0f, 1.0f) : (d < fogEnd ? 1.f : 0.f);
        case FogMode::Exponential:
            return std::clamp(std::exp(-fogDensity * d), 0.0f, 1.0f);
        case FogMode::ExponentialSquared:
            return std::clamp(std::exp(-(fogDensity * d) * (fogDensity * d)), 0.0f, 1.0f);
    }
    return 1.0f;
}

void Renderer::SetRenderScale(float scale) {
    if (pinned_) return;
    renderScale_ = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

void Renderer::PinRenderScale(float scale) {
    // Unpinned first, since SetRenderScale ignores calls while pinned; a negative value leaves the
    // current scale in place.
    pinned_ = false;
    if (scale < 0.0f) return;
    SetRenderScale(scale);
    pinned_ = true;
}

int Renderer::renderWidth() const {
    // Rounds up, with a small allowance so float error cannot add a pixel: 541 at 0.5 gives 271,
    // 540 gives 270.
    return std::max(1, static_cast<int>(std::ceil(screenWidth() * renderScale_ - 1e-3f)));
}

int Renderer::renderHeight() const {
    return std::max(1, static_cast<int>(std::ceil(screenHeight() * renderScale_ - 1e-3f)));
}

Renderer* Renderer::Get() {
    Engine* e = Engine::Current();
    return e ? e->Service<Renderer>() : nullptr;
}

}  // namespace eng
