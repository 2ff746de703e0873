#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Easing.h"

namespace eng {

// What a track drives on its target object.
enum class TrackProperty {
    Alpha,             // CanvasGroup alpha if the target has one, else the alpha of its UI graphics
    Color,             // RGBA of the target's UI graphics
    Scale,             // local scale (x, y, z)
    LocalPosition,     // local position (x, y, z)
    LocalEuler,        // local rotation, Euler degrees (x, y, z)
    AnchoredPosition,  // RectTransform anchored position (x, y)
    SizeDelta,         // RectTransform size (x, y)
    FillAmount,        // UiImage fill amount
    Active,            // SetActive(value > 0.5) when each key's time is reached
};

// A value at a time. `ease` shapes the segment that ends at this key.
struct Keyframe {
    float time = 0.0f;
    glm::vec4 value{0.0f};
    Ease ease = Ease::Linear;

    Keyframe() = default;
    Keyframe(float t, float v, Ease e = Ease::Linear) : time(t), value(v, 0, 0, 0), ease(e) {}
    Keyframe(float t, glm::vec2 v, Ease e = Ease::Linear) : time(t), value(v, 0, 0), ease(e) {}
    Keyframe(float t, glm::vec3 v, Ease e = Ease::Linear) : time(t), value(v, 0), ease(e) {}
    Keyframe(float t, glm::vec4 v, Ease e = Ease::Linear) : time(t), value(v), ease(e) {}
};

// One animated property of one object. `path` names the target relative to
// the animator's object: "" is the object itself, "Panel/Title" a descendant.
struct AnimationTrack {
    std::string path;
    TrackProperty property = TrackProperty::Alpha;
    std::vector<Keyframe> keys;  // kept sorted by time

    glm::vec4 Sample(float time) const;
};

// A call at a time of the clip: either a function set on the clip, or a name
// the animator resolves (BindEvent, else an AnimationEventReceiver on its
// object), with optional parameters like other engines' animation events.
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
    std::function<void()> action;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

// A named clip: tracks, events, a length and a loop flag. Built by content
// code and registered in the AnimationLibrary or added to an Animator.
class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name, float length = 0.0f, bool loop = false)
        : name(std::move(name)), length(length), loop(loop) {}

    std::string name;
    float length = 0.0f;  // seconds; 0: the last key or event time
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // kept sorted by time (stable)

    AnimationTrack& AddTrack(std::string path, TrackProperty property, std::vector<Keyframe> keys);
    // Shorthands.
    AnimationClip& Alpha(const std::string& path, std::vector<Keyframe> keys);
    AnimationClip& Scale(const std::string& path, std::vector<Keyframe> keys);
    AnimationClip& Position(const std::string& path, std::vector<Keyframe> keys);
    AnimationClip& Anchored(const std::string& path, std::vector<Keyframe> keys);
    AnimationClip& Tint(const std::string& path, std::vector<Keyframe> keys);
    AnimationClip& Active(const std::string& path, float time, bool active);

    AnimationEvent& AddEvent(float time, std::string name);
    AnimationEvent& AddEvent(float time, std::function<void()> action);

    float Duration() const;  // `length`, or the last key/event time when 0
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// Clips by name, registered by content code ("menuShow", "doorOpen").
class AnimationLibrary {
public:
    static void Register(std::shared_ptr<AnimationClip> clip);
    static void Register(AnimationClip clip) { Register(std::make_shared<AnimationClip>(std::move(clip))); }
    static AnimationClipPtr Find(const std::string& name);
    static void Clear();
};

}  // namespace eng
