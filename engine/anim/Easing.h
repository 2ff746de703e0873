#pragma once

namespace eng {

// Easing curves: t in [0, 1] -> progress (Back and Elastic overshoot).
enum class Ease {
    Linear, Step,  // Step holds the start value until the end
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
    OutElastic, OutBounce,
    InSine, OutSine, InOutSine,
};

float Evaluate(Ease ease, float t);

}  // namespace eng
