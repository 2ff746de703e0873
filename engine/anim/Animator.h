#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace eng {

// Implemented by a component that wants the named animation events of an
// Animator on its object (when the animator has no binding for the name).
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    // True when the event was handled.
    virtual bool OnAnimationEvent(const AnimationEvent& e) = 0;
};

// Plays clips as named states on its object and the objects below it.
// Advances in Update with the game's scaled frame time (a time scale of 0
// freezes it) or, with unscaledTime, with real time (UI that animates during
// a pause). While its object is inactive nothing advances; Play may still be
// called then and takes effect at once (the start pose is applied) and runs
// when the object is active again.
//
// Events fire when the clip's time reaches them (an event at 0 on the first
// advance after Play), each exactly once per pass through the clip, in time
// order, however large the step: a looping clip that wraps fires the rest of
// the pass, then the next pass's events. A named event calls the function
// bound with BindEvent, else the first AnimationEventReceiver on the object
// that handles it. An event that plays or stops a state ends the step.
class Animator : public Component {
public:
    bool unscaledTime = false;
    float speed = 1.0f;

    void AddState(AnimationClipPtr clip);  // under the clip's name
    void AddState(const std::string& state, AnimationClipPtr clip);
    // An own state, or a clip of that name in the AnimationLibrary.
    bool HasState(const std::string& state) const;
    // Starts a state from the beginning (or a normalized time); restarts it
    // if it is playing. An unknown state logs a warning and changes nothing.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    void Stop();  // stays at the current pose

    bool IsPlaying() const { return playing_; }
    bool IsPlaying(const std::string& state) const { return playing_ && state_ == state; }
    const std::string& currentState() const { return state_; }  // last played, also when finished
    float time() const { return time_; }
    float normalizedTime() const;  // 0..1 of the current pass (finished: 1)

    void BindEvent(const std::string& name, std::function<void()> fn);
    void BindEvent(const std::string& name, std::function<void(const AnimationEvent&)> fn);

    // Moves the current state on by `seconds` of its own time (speed applied).
    void Advance(float seconds);
    void Update() override;

private:
    AnimationClipPtr Resolve(const std::string& state) const;
    void Fire(const AnimationEvent& e);
    void ApplyPose(float t);
    GameObject* Target(size_t track);

    std::map<std::string, AnimationClipPtr> states_;
    std::map<std::string, std::function<void(const AnimationEvent&)>> bindings_;
    AnimationClipPtr clip_;
    std::string state_;
    float time_ = 0.0f;
    size_t nextEvent_ = 0;
    bool playing_ = false;
    unsigned generation_ = 0;
    std::vector<Ref<GameObject>> targets_;
    std::vector<bool> targetsResolved_;
    std::vector<int> activeKey_;  // per track: the Active key last applied
};

}  // namespace eng
