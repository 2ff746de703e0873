/*
 * Moves values towards an end over time by calling a setter each frame. Starting a tween builds a
 * shared state and hands it to a single runner in the running engine's scene, whose LateUpdate
 * steps the list. Handles hold weak pointers, so the runner's list is what keeps a tween alive
 * between frames. Ending a tween only marks it dead; Step removes dead entries after its loop,
 * which lets callbacks start or kill tweens while it runs.
 */
#include "engine/anim/Tween.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

struct TweenState {
    Ref<GameObject> owner;
    // Tells a tween that never had an owner from one whose owner is gone, as both give a null
    // reference.
    bool hasOwner = false;
    std::function<glm::vec3()> from;  // read when the tween starts moving
    glm::vec3 start{0.0f}, end{0.0f};
    std::function<void(const glm::vec3&)> apply;
    float duration = 0.0f;
    float delay = 0.0f;
    // Counts only the time after the delay has run out.
    float elapsed = 0.0f;
    bool begun = false;
    bool unscaled = false;
    bool dead = false;
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete;
};

namespace {

TweenRunner* Runner() { return TweenRunner::Get(true); }

TweenHandle Start(std::shared_ptr<TweenState> s) {
    // The runner holds the tweens; a runner made this frame starts next frame.
    TweenRunner* r = Runner();
    // Without a running engine the state is dropped here: the handle is empty and onComplete never
    // runs.
    if (!r) return {};
    r->tweens.push_back(s);
    return TweenHandle(s);
}

bool OwnerGone(const TweenState& s) {
    if (!s.hasOwner) return false;
    GameObject* go = s.owner.Get();
    return !go || go->IsDestroyScheduled();
}

// Sets the end value and runs the callback once.
void Complete(TweenState& s) {
    if (s.dead) return;
    // Marked before the setter and the callback run, so a Kill(true) from inside either one
    // returns early and cannot complete the tween twice.
    s.dead = true;
    if (!OwnerGone(s)) {
        if (!s.begun && s.from) s.start = s.from();
        s.apply(s.end);
    }
    // Moved to a local because a callback that kills its own tween clears onComplete, which would
    // otherwise destroy the function while it runs.
    if (auto cb = std::move(s.onComplete)) cb();
}

}  // namespace

bool TweenHandle::IsActive() const {
    auto s = state_.lock();
    return s && !s->dead;
}

void TweenHandle::Kill(bool complete) {
    if (auto s = state_.lock()) {
        if (complete) Complete(*s);
        s->dead = true;
        // Releases whatever the callback captured now instead of at the next Step.
        s->onComplete = nullptr;
    }
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // The delay is checked in every step, so setting it on a tween that is already moving holds it
    // in place for that long.
    if (auto s = state_.lock()) s->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (auto s = state_.lock()) s->unscaled = unscaled;
    return *this;
}

TweenHandle Tween::Scale(Transform& t, const glm::vec3& target, float duration, Ease ease,
                         std::function<void()> onComplete) {
    auto s = std::make_shared<TweenState>();
    GameObject* go = t.gameObject();
    s->owner = go;
    s->hasOwner = true;
    Ref<GameObject> weak(go);
    // Captures a weak reference, since the object may be destroyed before the tween ends. Being
    // read only once the delay is over, the start is the scale at that moment.
    s->from = [weak] { GameObject* g = weak.Get(); return g ? g->transform().localScale() : glm::vec3(1.0f); };
    s->apply = [weak](const glm::vec3& v) {
        if (GameObject* g = weak.Get()) g->transform().SetLocalScale(v);
    };
    s->end = target;
    // A duration of 0 reaches the end in the first step after the delay, before any division by
    // it.
    s->duration = std::max(0.0f, duration);
    s->ease = ease;
    s->onComplete = std::move(onComplete);
    return Start(std::move(s));
}

TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> setter, Ease ease,
                         std::function<void()> onComplete, GameObject* owner) {
    auto s = std::make_shared<TweenState>();
    if (owner) {
        s->owner = owner;
        s->hasOwner = true;
    }
    // There is no from function here, so the start is fixed at creation. The setter receives only
    // x.
    s->start = glm::vec3(from);
    s->end = glm::vec3(to);
    s->apply = [setter = std::move(setter)](const glm::vec3& v) {
        if (setter) setter(v.x);
    };
    s->duration = std::max(0.0f, duration);
    s->ease = ease;
    s->onComplete = std::move(onComplete);
    return Start(std::move(s));
}

int Tween::Kill(Transform& t, bool complete) {
    // Asks for an existing runner only, so killing never creates an object in the scene.
    TweenRunner* r = TweenRunner::Get(false);
    if (!r) return 0;
    GameObject* go = t.gameObject();
    // Collected first because completing a tween runs its callback, which may start others and
    // grow the runner's list during the loop. Those new tweens are not killed. Value tweens owned
    // by the object are hit as well.
    std::vector<std::shared_ptr<TweenState>> hit;
    for (auto& s : r->tweens)
        if (!s->dead && s->hasOwner && s->owner.Get() == go) hit.push_back(s);
    for (auto& s : hit) TweenHandle(s).Kill(complete);
    return static_cast<int>(hit.size());
}

int Tween::KillAll() {
    TweenRunner* r = TweenRunner::Get(false);
    if (!r) return 0;
    int n = 0;
    for (auto& s : r->tweens)
        if (!s->dead) {
            // Runs no setter or callback. The entries stay listed until the next Step, which is
            // why ActiveCount tests the flag instead of the list size.
            s->dead = true;
            s->onComplete = nullptr;
            ++n;
        }
    return n;
}

int Tween::ActiveCount() {
    TweenRunner* r = TweenRunner::Get(false);
    if (!r) return 0;
    return static_cast<int>(std::count_if(r->tweens.begin(), r->tweens.end(), [](auto& s) { return !s->dead; }));
}

TweenRunner* TweenRunner::Get(bool create) {
    static Ref<TweenRunner> cached;
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    TweenRunner* r = cached.Get();
    // The cached runner serves only while it lives in the current engine's scene and is not about
    // to be destroyed; otherwise a new one is made.
    if (r && &r->gameObject()->scene() == &e->scene() && !r->IsDestroyScheduled() &&
        !r->gameObject()->IsDestroyScheduled())
        return r;
    if (!create) return nullptr;
    GameObject* go = e->scene().CreateObject("[Tweens]");
    r = go->AddComponent<TweenRunner>();
    cached = r;
    return r;
}

void TweenRunner::LateUpdate() {
    const TimeState& t = Engine::Get().time();
    Step(t.deltaTime, t.unscaledDeltaTime);
}

void TweenRunner::Step(float scaledDelta, float unscaledDelta) {
    // Tweens started by callbacks during this step begin next step.
    const std::vector<std::shared_ptr<TweenState>> running = tweens;
    for (const auto& s : running) {
        // A callback earlier in this step may have killed this tween after the copy was taken.
        if (s->dead) continue;
        if (OwnerGone(*s)) {
            s->dead = true;
            s->onComplete = nullptr;
            continue;
        }
        float dt = s->unscaled ? unscaledDelta : scaledDelta;
        if (s->delay > 0.0f) {
            // Time left over from the delay goes into the movement: a delay of 0.1 with a step of
            // 0.25 moves the tween by 0.15 in the same frame.
            const float used = std::min(s->delay, dt);
            s->delay -= used;
            dt -= used;
            if (s->delay > 0.0f) continue;
        }
        if (!s->begun) {
            s->begun = true;
            if (s->from) s->start = s->from();
        }
        s->elapsed += dt;
        // Complete sets the exact end value, free of easing or rounding error.
        if (s->elapsed >= s->duration) {
            Complete(*s);
            continue;
        }
        // At 0.5 of 2 seconds a linear ease gives k = 0.25, so a move from 0 to 8 stands at 2.
        const float k = Evaluate(s->ease, s->elapsed / s->duration);
        s->apply(s->start + (s->end - s->start) * k);
    }
    // Prunes the live list, not the copy, so tweens added by callbacks stay.
    std::erase_if(tweens, [](const auto& s) { return s->dead; });
}

}  // namespace eng
