#pragma once
#include "engine/core/Component.h"

namespace eng {

// Multiplies the alpha of everything drawn at and below its object (screen
// fades; animation alpha tracks set it), and can make the subtree ignore the
// pointer.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;    // false: buttons and fields below do not react
    bool blocksRaycasts = true;  // false: the pointer passes through the subtree
};

}  // namespace eng
