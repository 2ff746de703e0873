/*
 * Keeps each object's cached active state in step with its ancestors and turns changes of it into
 * Awake, OnEnable and OnDisable calls. SetActive refreshes the flags of the whole subtree before
 * it delivers any callback, so callbacks read the new state. While the scene is constructing,
 * Awake is queued with the scene instead of run on the spot.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    const Transform* p = transform_.parent();
    const bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // the subtree below already agrees
    activeInHierarchy_ = now;
    // Components that could not start while inactive may be able to now, so the scene must scan
    // its pending list again.
    if (now) scene_->NotePendingMayStart();
    for (Transform* k : transform_.children()) k->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    bool was = activeInHierarchy();
    activeSelf_ = on;
    RefreshActiveInHierarchy();
    OnHierarchyActiveMaybeChanged(was);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool was) {
    bool now = activeInHierarchy();
    if (now != was) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
    // Copy: a callback may add components.
    auto comps = components_;
    for (auto& c : comps) {
        // A component awaiting destruction is no longer woken or enabled, but it still gets its
        // OnDisable.
        if (c->IsDestroyScheduled() && nowActive) continue;
        if (nowActive) {
            if (scene_->constructing()) {
                if (!c->awoken_) scene_->QueueAwake(c.get());
                continue;
            }
            if (!c->awoken_) {
                scene_->MarkAwoken(c.get());
                c->Awake();
            }
            // Tested after Awake, which may have disabled the component or deactivated the object.
            // The flag is set before the call, so a deactivation from inside OnEnable still
            // delivers the matching OnDisable.
            if (c->enabled_ && !c->enableNotified_ && activeInHierarchy()) {
                c->enableNotified_ = true;
                c->OnEnable();
            }
        } else {
            c->StopAllSequences();
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                c->OnDisable();
            }
        }
    }
    // A child that is itself switched off was inactive before and remains so, hence its subtree
    // gets no callbacks.
    auto kids = transform_.children();
    for (Transform* k : kids)
        if (k->gameObject()->activeSelf_) k->gameObject()->PropagateActivation(nowActive);
}

void GameObject::Attach(std::shared_ptr<Component> c, uint8_t passes) {
    c->gameObject_ = this;
    // Must be set before RegisterComponent, which reads it to choose the pass lists.
    c->passes_ = passes;
    components_.push_back(c);
    scene_->RegisterComponent(c.get());
    if (!activeInHierarchy()) return;
    if (scene_->constructing()) {
        scene_->QueueAwake(c.get());
        return;
    }
    scene_->MarkAwoken(c.get());
    c->Awake();
    if (c->enabled_ && !c->enableNotified_ && activeInHierarchy()) {
        c->enableNotified_ = true;
        c->OnEnable();
    }
}

}  // namespace eng
