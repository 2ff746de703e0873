#pragma once
// Pop-out and pop-in of the direct children of an object, with a small overshoot, on the
// engine's tweens (default easing). Colliders stay off while a child is popping.
#include <functional>
#include <glm/glm.hpp>

namespace eng {
class GameObject;
}

namespace Anim {

class AnimationObjectManager {
public:
    // Each active child grows by 0.15 over duration / 2, then shrinks to nothing over duration;
    // then `obj` is switched off and `onComplete` runs (once, at the first child's end).
    static void Shrinked(eng::GameObject* obj, float duration, std::function<void()> onComplete = nullptr);
    // `obj` is switched on; each child that is switched on starts from nothing, frozen and without
    // colliders, overshoots to target + 0.15 and settles at target, each over `duration`; then
    // its bodies and colliders come back and `onComplete` runs (once, for the first child).
    static void Growth(eng::GameObject* obj, const glm::vec3& targetSize, float duration,
                       std::function<void()> onComplete = nullptr);
};

}  // namespace Anim
