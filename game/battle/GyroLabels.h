#pragma once
// Arranges the name labels of the gyros in a match every frame (LabelLayout), as the match
// camera sees them: shortened, stacked or faded so that they never cover one another.
#include "engine/core/Component.h"

class GyroLabels : public eng::Component {
public:
    static constexpr float kGlyphAspect = 0.55f;  // a glyph's width over the line height, about
    static constexpr float kFadePerSecond = 8.0f;

    void LateUpdate() override;
};
