/*
 * Holds keyframe tracks and timed events, and works out a track's value at a given time. The
 * builders sort as they insert, because sampling and playback walk or search these lists in time
 * order; code that edits the vectors directly must keep that order. A finished clip goes into one
 * process-wide map under its name, and lookups hand out shared read-only pointers, so a clip in
 * use outlives its removal from the map.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <map>

namespace eng {

glm::vec4 AnimationTrack::Sample(float t) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (property == TrackProperty::Active) {
        // The value of the last key reached (the first before any).
        glm::vec4 v = keys.front().value;
        for (const auto& k : keys)
            if (k.time <= t) v = k.value;
        return v;
    }
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Here t lies strictly between the first and last key times, so hi is never begin or end. With
    // keys at 0, 1 and 3 and t = 1, hi is the key at 3 and lo the key at 1.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    // Keys at 1 and 3 with t = 1.5 give u = 0.25, shaped by the later key's ease.
    const float u = span > 0.0f ? (t - lo->time) / span : 1.0f;
    return glm::mix(lo->value, hi->value, Evaluate(hi->ease, u));
}

AnimationTrack& AnimationClip::AddTrack(std::string path, TrackProperty property, std::vector<Keyframe> keys) {
    // Stable, so two keys at one time keep the order given. That makes a jump: the first ends the
    // incoming segment and the second starts the next.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks.push_back({std::move(path), property, std::move(keys)});
    // The reference points into a vector, so adding another track may invalidate it.
    return tracks.back();
}

AnimationClip& AnimationClip::Alpha(const std::string& p, std::vector<Keyframe> k) {
    AddTrack(p, TrackProperty::Alpha, std::move(k));
    return *this;
}
AnimationClip& AnimationClip::Scale(const std::string& p, std::vector<Keyframe> k) {
    AddTrack(p, TrackProperty::Scale, std::move(k));
    return *this;
}
AnimationClip& AnimationClip::Position(const std::string& p, std::vector<Keyframe> k) {
    AddTrack(p, TrackProperty::LocalPosition, std::move(k));
    return *this;
}
AnimationClip& AnimationClip::Anchored(const std::string& p, std::vector<Keyframe> k) {
    AddTrack(p, TrackProperty::AnchoredPosition, std::move(k));
    return *this;
}
AnimationClip& AnimationClip::Tint(const std::string& p, std::vector<Keyframe> k) {
    AddTrack(p, TrackProperty::Color, std::move(k));
    return *this;
}
AnimationClip& AnimationClip::Active(const std::string& p, float time, bool active) {
    // Calls for one path share a single track. In separate tracks, a step that passes two keys
    // would apply them in track order instead of time order.
    for (auto& t : tracks)
        if (t.path == p && t.property == TrackProperty::Active) {
            t.keys.push_back(Keyframe(time, active ? 1.0f : 0.0f, Ease::Step));
            std::stable_sort(t.keys.begin(), t.keys.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
            return *this;
        }
    AddTrack(p, TrackProperty::Active, {Keyframe(time, active ? 1.0f : 0.0f, Ease::Step)});
    return *this;
}

namespace {
// Inserts after events of equal time, so those fire in the order they were added. The returned
// reference holds until the next insertion, and changing its time would break the sort.
AnimationEvent& Insert(std::vector<AnimationEvent>& events, AnimationEvent e) {
    auto at = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    return *events.insert(at, std::move(e));
}
}  // namespace

AnimationEvent& AnimationClip::AddEvent(float time, std::string name) {
    AnimationEvent e;
    e.time = time;
    e.name = std::move(name);
    return Insert(events, std::move(e));
}

AnimationEvent& AnimationClip::AddEvent(float time, std::function<void()> action) {
    AnimationEvent e;
    e.time = time;
    e.action = std::move(action);
    return Insert(events, std::move(e));
}

float AnimationClip::Duration() const {
    // A positive length wins even over later keys: with length 2, an event at 3 is never reached
    // in playback.
    if (length > 0.0f) return length;
    float d = 0.0f;
    for (const auto& t : tracks)
        if (!t.keys.empty()) d = std::max(d, t.keys.back().time);
    for (const auto& e : events) d = std::max(d, e.time);
    return d;
}

namespace {
std::map<std::string, AnimationClipPtr>& Library() {
    // Built on first use, so registration from another file's static initializer finds a ready
    // map.
    static std::map<std::string, AnimationClipPtr> lib;
    return lib;
}
}  // namespace

void AnimationLibrary::Register(std::shared_ptr<AnimationClip> clip) {
    // The pointer is emptied only inside the assignment, after the name has been read. An existing
    // clip of that name is replaced.
    if (clip) Library()[clip->name] = std::move(clip);
}
AnimationClipPtr AnimationLibrary::Find(const std::string& name) {
    auto it = Library().find(name);
    return it == Library().end() ? nullptr : it->second;
}
void AnimationLibrary::Clear() { Library().clear(); }

}  // namespace eng
