/*
 * Owns the scene's objects and decides when their components wake, start and die. A new component
 * enters the sorted list of each pass it overrides and, once awoken, waits in a pending list until
 * StartPendingComponents can start it. Destroy only marks and queues; FlushDestroys later runs the
 * callbacks and releases the memory. The lists hold raw pointers, so a component must leave them
 * before it is released.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace eng {

Scene::Scene() = default;

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto go = std::make_shared<GameObject>(*this, std::move(name));
    GameObject* raw = go.get();
    raw->serial_ = ++objectSerial_;
    objects_.push_back(std::move(go));
    roots_.push_back(raw);
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

// The whole subtree is marked at once, so Find and the start scan skip the children from now on.
// Only the top object is queued; DestroyNow reaches the rest.
void Scene::MarkDestroyed(GameObject* go) {
    go->destroyScheduled_ = true;
    for (Transform* c : go->transform().children()) MarkDestroyed(c->gameObject());
}

void Scene::Destroy(GameObject* go) {
    if (!go || go->IsDestroyScheduled()) return;
    MarkDestroyed(go);
    // Held weakly, because the target may be released before its own entry is reached, for
    // instance a component whose object went in an earlier batch.
    pendingDestroy_.push_back(go->weak_from_this());
}

void Scene::Destroy(Component* c) {
    if (!c || c->IsDestroyScheduled()) return;
    c->destroyScheduled_ = true;
    pendingDestroy_.push_back(c->weak_from_this());
}

void Scene::EndConstruction() {
    // Ends of nested constructions only count down; the outermost one delivers the queued
    // callbacks.
    if (--constructing_ > 0) return;
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    // Two passes: each Awake of the batch runs before this loop's first OnEnable, so OnEnable can
    // rely on the other queued components having been set up.
    for (auto& w : pending) {
        auto obj = w.lock();
        auto* c = static_cast<Component*>(obj.get());
        // An earlier Awake in this loop may have deactivated this object, or toggled it and so
        // woken the component already.
        if (!c || c->awoken() || !c->gameObject()->activeInHierarchy()) continue;
        MarkAwoken(c);
        c->Awake();
    }
    for (auto& w : pending) {
        auto obj = w.lock();
        auto* c = static_cast<Component*>(obj.get());
        if (!c || !c->awoken() || c->enableNotified_ || !c->enabled() || !c->gameObject()->activeInHierarchy())
            continue;
        c->enableNotified_ = true;
        c->OnEnable();
    }
}

namespace {

// The object's age decides first, then attach order. A component attached ninth to object 1 runs
// before one attached fourth to object 2.
bool CreatedBefore(const Component* a, const Component* b) {
    const uint64_t ga = a->gameObject()->serial(), gb = b->gameObject()->serial();
    return ga != gb ? ga < gb : a->attachSerial() < b->attachSerial();
}

void InsertInOrder(std::vector<Component*>& list, Component* c) {
    list.insert(std::upper_bound(list.begin(), list.end(), c, CreatedBefore), c);
}

}  // namespace

void Scene::RegisterComponent(Component* c) {
    c->serial_ = ++componentSerial_;
    for (int p = 0; p < kUpdatePassCount; ++p)
        if (c->passes_ & (1u << p)) InsertInOrder(passLists_[p], c);
}

void Scene::MarkAwoken(Component* c) {
    c->awoken_ = true;
    InsertInOrder(pendingStart_, c);
    // Without this, StartPendingComponents would return early and the new entry would not be
    // looked at.
    pendingMayStart_ = true;
}

void Scene::ForgetComponent(Component* c) {
    for (auto& list : passLists_) std::erase(list, c);
    std::erase(pendingStart_, c);
}

void Scene::ForgetDestroyedObjects() {
    auto gone = [](Component* c) { return c->gameObject()->IsDestroyScheduled(); };
    for (auto& list : passLists_) std::erase_if(list, gone);
    std::erase_if(pendingStart_, gone);
}

void Scene::StartPendingComponents() {
    // Start runs before a component's first fixed or frame update. Those that
    // cannot start yet (disabled, or on an inactive object) stay pending.
    if (pendingStart_.empty() || !pendingMayStart_) return;
    pendingMayStart_ = false;  // a Start below that enables or activates more sets it again
    // Collected before any Start runs, since a Start may add components and so change
    // pendingStart_ during the walk.
    std::vector<Component*> toStart;
    for (Component* c : pendingStart_) {
        GameObject* go = c->gameObject();
        if (!c->started_ && c->enabled_ && !c->IsDestroyScheduled() && go->activeInHierarchy() &&
            !go->IsDestroyScheduled())
            toStart.push_back(c);
    }
    for (Component* c : toStart) {
        // An earlier Start in this loop may have disabled this component or deactivated its
        // object; it then stays pending.
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    std::erase_if(pendingStart_, [](Component* c) { return c->started_; });
}

void Scene::DestroyNow(GameObject* go) {
    auto keep = go->shared_from_this();
    auto kids = go->transform().children();
    // Children go before their parent's callbacks run. The list was copied because each child
    // detaches itself from it.
    for (Transform* k : kids) DestroyNow(k->gameObject());
    for (auto& c : go->components()) {
        c->StopAllSequences();
        if (c->enableNotified_) {
            c->enableNotified_ = false;
            c->OnDisable();
        }
    }
    // Comes after the loop above, so the object's components have all had their OnDisable before
    // the first OnDestroy. One that never awoke gets no OnDestroy.
    for (auto& c : go->components())
        if (c->awoken_) c->OnDestroy();
    if (go->transform().parent()) go->transform().DetachFromParent();
    else RemoveRoot(go);
    // Marks also a child attached after Destroy was called, which MarkDestroyed could not see; the
    // release in FlushDestroys goes by this flag.
    go->destroyScheduled_ = true;
    anyRemoved_ = true;
}

void Scene::FlushDestroys() {
    // Callbacks may destroy more; those land in the emptied queue and are handled by another round
    // of this same flush.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& w : batch) {
            auto obj = w.lock();
            if (!obj) continue;
            if (auto* go = dynamic_cast<GameObject*>(obj.get())) {
                // Children already went with their parent, which detached them.
                if (go->transform().parent() || RootIndexOf(go) >= 0) DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(obj.get())) {
                GameObject* owner = c->gameObject();
                c->StopAllSequences();
                if (c->enableNotified_) {
                    c->enableNotified_ = false;
                    c->OnDisable();
                }
                if (c->awoken_) c->OnDestroy();
                ForgetComponent(c);
                auto& comps = owner->components_;
                comps.erase(std::remove_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; }),
                            comps.end());
            }
        }
        if (anyRemoved_) {
            // Release removed objects; their handles read as empty from now on.
            std::vector<std::shared_ptr<GameObject>> dead;
            // Stable, so the survivors stay in creation order and Find goes on returning the
            // oldest match.
            auto it = std::stable_partition(objects_.begin(), objects_.end(),
                                            [](auto& p) { return !p->IsDestroyScheduled(); });
            dead.assign(std::make_move_iterator(it), std::make_move_iterator(objects_.end()));
            objects_.erase(it, objects_.end());
            // Needs the components alive, as it reads each one's object, so it must precede the
            // clearing below.
            ForgetDestroyedObjects();
            anyRemoved_ = false;
            sequences_.Reap();
            // Components are freed while the dead objects themselves are still held by the vector.
            for (auto& d : dead) d->components_.clear();
        }
    }
}

void Scene::Clear() {
    // Uses the ordinary destroy path so that OnDisable and OnDestroy run; the clears below drop
    // what remains. Calling it again on an empty scene does nothing.
    for (GameObject* r : std::vector<GameObject*>(roots_)) Destroy(r);
    FlushDestroys();
    sequences_.Clear();
    for (auto& list : passLists_) list.clear();
    pendingStart_.clear();
    objects_.clear();
    roots_.clear();
}

void Scene::BroadcastApplicationPause(bool paused) {
    // The shared copies keep the walk valid and the components alive if a callback adds or removes
    // some.
    std::vector<std::shared_ptr<Component>> all;
    for (auto& go : objects_)
        for (auto& c : go->components()) all.push_back(c);
    for (auto& c : all) c->OnApplicationPause(paused);
}

GameObject* Scene::Find(const std::string& name) const {
    for (auto& go : objects_)
        if (go->name == name && go->activeInHierarchy() && !go->IsDestroyScheduled()) return go.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (auto& go : objects_)
        if (go->tag == tag && go->activeInHierarchy() && !go->IsDestroyScheduled()) return go.get();
    return nullptr;
}

int Scene::RootIndexOf(const GameObject* go) const {
    auto it = std::find(roots_.begin(), roots_.end(), go);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

void Scene::SetRootIndex(GameObject* go, int index) {
    // Removed first, so the index counts among the other roots: with A, B, C, moving A to 1 gives
    // B, A, C, and moving it to 9 is clamped to the end.
    RemoveRoot(go);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, go);
}

void Scene::RemoveRoot(GameObject* go) { roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end()); }

}  // namespace eng
