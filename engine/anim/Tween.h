#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/anim/Easing.h"
#include "engine/core/Object.h"
#include "engine/core/Component.h"

namespace eng {

class Transform;
class GameObject;
struct TweenState;

// A running tween; empty once it has completed or been killed.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> s) : state_(std::move(s)) {}
    bool IsActive() const;
    void Kill(bool complete = false);
    // Options, set right after starting.
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetUnscaled(bool unscaled = true);  // real time instead of game time

private:
    std::weak_ptr<TweenState> state_;
};

// Small animations of one value over time, for scale pops. They run after
// LateUpdate with the scaled game time (a time scale of 0 holds them), keep
// running while their object is inactive, and end silently (no callback)
// when their object is destroyed. onComplete runs exactly once, after the
// final value is set, and may start new tweens on the same object. Two tweens
// of one property of one object both run; the later one started wins.
class Tween {
public:
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    // Local scale to `target` over `duration` seconds.
    static TweenHandle Scale(Transform& t, const glm::vec3& target, float duration, Ease ease = kDefaultEase,
                             std::function<void()> onComplete = nullptr);
    // Any float: setter(value) every frame from `from` to `to`. `owner` (may
    // be null) ends the tween when it is destroyed.
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter,
                             Ease ease = kDefaultEase, std::function<void()> onComplete = nullptr,
                             GameObject* owner = nullptr);
    // Ends the tweens of an object (optionally jumping to their end and
    // running their callbacks); returns how many.
    static int Kill(Transform& t, bool complete = false);
    static int KillAll();
    static int ActiveCount();
};

// Runs the tweens in its LateUpdate: a component on an object of its own,
// made on first use in the running engine's scene (so a tween may be started
// from anywhere, even inside another engine hook).
class TweenRunner : public Component {
public:
    void LateUpdate() override;
    void Step(float scaledDelta, float unscaledDelta);
    static TweenRunner* Get(bool create);

    std::vector<std::shared_ptr<TweenState>> tweens;
};

}  // namespace eng
