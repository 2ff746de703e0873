#pragma once
#include <glm/glm.hpp>

namespace eng {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide look: distance fog and the ambient light. Owned by the renderer
// (Renderer::settings()); the game changes it when the scene's mood changes.
struct RenderSettings {
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.6f, 0.7f, 1.0f};
    FogMode fogMode = FogMode::Linear;
    float fogStart = 20.0f;      // linear: distance where fog begins
    float fogEnd = 120.0f;       // linear: distance of full fog
    float fogDensity = 0.01f;    // exponential modes
    glm::vec4 ambientLight{0.45f, 0.47f, 0.52f, 1.0f};

    // How much of a surface at `distance` stays visible (1 = no fog).
    float FogVisibility(float distance) const;
};

}  // namespace eng
