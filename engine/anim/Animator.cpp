/*
 * Plays clips on an object and its descendants. Play picks the clip, sets the clock and the event
 * cursor, and writes the first pose; Update then passes frame time to Advance, which fires the due
 * events before it writes the new pose. The per-track caches have one entry for each track of the
 * current clip, so Play must resize them before any pose is applied. Play and Stop raise a
 * generation counter, which tells a running Advance that an event callback changed the state and
 * that it must abandon its step.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiImage.h"

namespace eng {

void Animator::AddState(AnimationClipPtr clip) {
    if (clip) states_[clip->name] = std::move(clip);
}

void Animator::AddState(const std::string& state, AnimationClipPtr clip) {
    if (clip) states_[state] = std::move(clip);
}

AnimationClipPtr Animator::Resolve(const std::string& state) const {
    // Own states hide library clips of the same name. The lookup runs on each Play, so a clip
    // registered later is still found.
    if (auto it = states_.find(state); it != states_.end()) return it->second;
    return AnimationLibrary::Find(state);
}

bool Animator::HasState(const std::string& state) const { return Resolve(state) != nullptr; }

void Animator::Play(const std::string& state, float normalizedTime) {
    AnimationClipPtr clip = Resolve(state);
    if (!clip) {
        Log::WarningF("animator on {}: no state named {}", gameObject() ? gameObject()->name : "?", state);
        return;
    }
    ++generation_;
    clip_ = std::move(clip);
    state_ = state;
    playing_ = true;
    const float dur = clip_->Duration();
    // Starting a 2 second clip at 0.5 sets the clock to 1.0: an event at 0.4 is skipped, one at
    // 1.0 stays pending.
    time_ = std::clamp(normalizedTime, 0.0f, 1.0f) * dur;
    // Events before the start time are skipped; one at it fires on the first advance.
    nextEvent_ = 0;
    while (nextEvent_ < clip_->events.size() && clip_->events[nextEvent_].time < time_) ++nextEvent_;
    // Targets are looked up afresh after each Play, so changes in the hierarchy are picked up. An
    // active key of -1 means none has been applied yet.
    targets_.assign(clip_->tracks.size(), Ref<GameObject>());
    targetsResolved_.assign(clip_->tracks.size(), false);
    activeKey_.assign(clip_->tracks.size(), -1);
    ApplyPose(time_);
}

void Animator::Stop() {
    ++generation_;
    playing_ = false;
}

float Animator::normalizedTime() const {
    if (!clip_) return 0.0f;
    const float dur = clip_->Duration();
    // A clip without length counts as finished, which also avoids dividing by zero.
    if (dur <= 0.0f) return 1.0f;
    return std::clamp(time_ / dur, 0.0f, 1.0f);
}

void Animator::BindEvent(const std::string& name, std::function<void()> fn) {
    // The wrapper itself is never empty, so binding an empty function here still counts as
    // handling the event and silences it. An empty function given to the other overload lets the
    // event go on to the receivers.
    bindings_[name] = [fn = std::move(fn)](const AnimationEvent&) {
        if (fn) fn();
    };
}

void Animator::BindEvent(const std::string& name, std::function<void(const AnimationEvent&)> fn) {
    bindings_[name] = std::move(fn);
}

void Animator::Fire(const AnimationEvent& e) {
    if (e.action) {
        e.action();
        return;
    }
    if (auto it = bindings_.find(e.name); it != bindings_.end() && it->second) {
        it->second(e);
        return;
    }
    for (auto& c : gameObject()->components())
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get()); r && r->OnAnimationEvent(e)) return;
    // Shared by all animators, so an unhandled name is logged once per process, whichever animator
    // meets it first.
    static std::set<std::string> warned;
    if (warned.insert(e.name).second)
        Log::WarningF("animator on {}: nothing handles the event {}", gameObject()->name, e.name);
}

void Animator::Advance(float seconds) {
    if (!playing_ || !clip_) return;
    // The clip stays alive while its events run, even if the state changes.
    const AnimationClipPtr clip = clip_;
    const unsigned gen = generation_;
    const float dur = clip->Duration();
    const auto& events = clip->events;
    // Fires pending events up to t. Returns false when a callback played or stopped a state, or
    // disabled or destroyed this animator; the caller must then return at once, or it would
    // overwrite what the callback set up.
    auto fireUpTo = [&](float t) {
        while (nextEvent_ < events.size() && events[nextEvent_].time <= t) {
            // The cursor moves on before the call because the callback may call Play, which sets
            // the cursor for the new clip.
            const AnimationEvent& e = events[nextEvent_++];
            Fire(e);
            if (gen != generation_ || !isActiveAndEnabled() || IsDestroyScheduled()) return false;
        }
        return true;
    };
    // A negative step or speed counts as zero, since the event cursor only moves forward within a
    // pass.
    float t = time_ + std::max(0.0f, seconds * speed);
    // Handled apart even for looping clips: subtracting a zero duration would never shrink t in
    // the loop below. Events due at 0 fire, one pose is written and playback ends.
    if (dur <= 0.0f) {
        time_ = 0.0f;
        if (!fireUpTo(0.0f)) return;
        ApplyPose(0.0f);
        playing_ = false;
        return;
    }
    if (clip->loop) {
        // Every pass completed in this step fires all its events; a runaway
        // step is capped at a few passes.
        int passes = 0;
        // With a duration of 1 and t = 2.5, two passes fire their events up to 1 and reset the
        // cursor, leaving t = 0.5 for the current pass.
        while (t >= dur && passes < 64) {
            if (!fireUpTo(dur)) return;
            nextEvent_ = 0;
            // Forgetting the applied keys lets Active tracks switch again in the new pass.
            std::fill(activeKey_.begin(), activeKey_.end(), -1);
            t -= dur;
            ++passes;
        }
        // Drops the passes beyond the cap without firing their events, but keeps the position
        // within the pass.
        if (t >= dur) t = std::fmod(t, dur);
        if (!fireUpTo(t)) return;
        time_ = t;
        ApplyPose(time_);
        return;
    }
    // Clamping makes the last step land exactly on the end, so events and keys at the duration are
    // reached.
    time_ = std::min(t, dur);
    if (!fireUpTo(time_)) return;
    ApplyPose(time_);
    // Reached only if no event changed the state, so a state started by an event at the end is not
    // marked as finished.
    if (t >= dur) playing_ = false;
}

void Animator::Update() {
    Engine* e = Engine::Current();
    if (!e) return;
    Advance(unscaledTime ? e->time().unscaledDeltaTime : e->time().deltaTime);
}

GameObject* Animator::Target(size_t i) {
    if (!targetsResolved_[i]) {
        // Set before the lookup so that a miss is cached too: an object created later under this
        // path is not found until the next Play.
        targetsResolved_[i] = true;
        const std::string& path = clip_->tracks[i].path;
        Transform* t = path.empty() ? &transform() : transform().Find(path);
        targets_[i] = t ? t->gameObject() : nullptr;
    }
    return targets_[i].Get();
}

void Animator::ApplyPose(float time) {
    if (!clip_) return;
    for (size_t i = 0; i < clip_->tracks.size(); ++i) {
        const AnimationTrack& track = clip_->tracks[i];
        if (track.keys.empty()) continue;
        GameObject* go = Target(i);
        if (!go || go->IsDestroyScheduled()) continue;
        const glm::vec4 v = track.property == TrackProperty::Active ? glm::vec4(0.0f) : track.Sample(time);
        Transform& tr = go->transform();
        switch (track.property) {
            case TrackProperty::Alpha:
                if (auto* g = go->GetComponent<CanvasGroup>()) {
                    g->alpha = v.x;
                } else {
                    for (auto& c : go->components())
                        if (auto* gr = dynamic_cast<UiGraphic*>(c.get())) gr->color.a = v.x;
                }
                break;
            case TrackProperty::Color:
                for (auto& c : go->components())
                    if (auto* gr = dynamic_cast<UiGraphic*>(c.get())) gr->color = v;
                break;
            case TrackProperty::Scale: tr.SetLocalScale(glm::vec3(v)); break;
            case TrackProperty::LocalPosition: tr.SetLocalPosition(glm::vec3(v)); break;
            case TrackProperty::LocalEuler: tr.SetLocalRotation(EulerDegrees(glm::vec3(v))); break;
            case TrackProperty::AnchoredPosition:
                if (auto* rt = go->GetComponent<RectTransform>()) rt->anchoredPosition = glm::vec2(v);
                break;
            case TrackProperty::SizeDelta:
                if (auto* rt = go->GetComponent<RectTransform>()) rt->sizeDelta = glm::vec2(v);
                break;
            case TrackProperty::FillAmount:
                if (auto* img = go->GetComponent<UiImage>()) img->SetFillAmount(v.x);
                break;
            case TrackProperty::Active: {
                // Switches once when a key is reached; nothing before the first key.
                int reached = -1;
                // With keys at 0 and 1, a time of 0.5 gives index 0. It is applied once and later
                // frames skip it, so a SetActive from game code holds until the key at 1 is
                // reached.
                for (size_t k = 0; k < track.keys.size() && track.keys[k].time <= time; ++k) reached = static_cast<int>(k);
                if (reached < 0 || reached == activeKey_[i]) break;
                activeKey_[i] = reached;
                const bool on = track.keys[reached].value.x > 0.5f;
                if (go->activeSelf() != on) go->SetActive(on);
                break;
            }
        }
    }
}

}  // namespace eng
