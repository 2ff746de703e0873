#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"

namespace eng {

// The one scene: owns every GameObject (in creation order), the roots in
// sibling order, deferred destruction and the sequences.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame; the object stays usable until then.
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    // Destroys everything at once (shutdown, test teardown).
    void Clear();

    // While constructing (templates being built), Awake/OnEnable wait until
    // the outermost construction ends, so components see their siblings.
    void BeginConstruction() { ++constructing_; }
    void EndConstruction();
    bool constructing() const { return constructing_ > 0; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& go : objects_) {
            if (go->IsDestroyScheduled() || (!includeInactive && !go->activeInHierarchy())) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& go : objects_) {
            if (go->IsDestroyScheduled() || (!includeInactive && !go->activeInHierarchy())) continue;
            for (auto& c : go->components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    GameObject* Find(const std::string& name) const;  // active objects only
    GameObject* FindWithTag(const std::string& tag) const;
    size_t objectCount() const { return objects_.size(); }
    const std::vector<GameObject*>& roots() const { return roots_; }

    SequenceScheduler& sequences() { return sequences_; }

    // Engine frame work.
    void StartPendingComponents();
    // Calls fn on every started, enabled component of an active object whose
    // class takes part in the pass, in creation order.
    template <class Fn>
    void ForEachRunningComponent(UpdatePass pass, Fn&& fn);
    void FlushDestroys();
    void BroadcastApplicationPause(bool paused);

    // Transform bookkeeping for root order.
    int RootIndexOf(const GameObject* go) const;
    void SetRootIndex(GameObject* go, int index);
    void AddRoot(GameObject* go) { roots_.push_back(go); }
    void RemoveRoot(GameObject* go);

    // Component bookkeeping.
    void QueueAwake(Component* c) { pendingAwake_.push_back(c->weak_from_this()); }
    void RegisterComponent(Component* c);
    void MarkAwoken(Component* c);  // Awake is about to run; Start waits for the next pass
    // A component was enabled or an object became active: a pending Start may be due.
    void NotePendingMayStart() { pendingMayStart_ = true; }

private:
    void DestroyNow(GameObject* go);
    void MarkDestroyed(GameObject* go);
    void ForgetComponent(Component* c);
    void ForgetDestroyedObjects();

    // Components in creation order (object, then attach order): one list per
    // pass, and those awoken but not yet started.
    std::vector<Component*> passLists_[kUpdatePassCount];
    std::vector<Component*> pendingStart_;
    // False once a pass found nothing to start and nothing has been enabled, activated or awoken
    // since: the components waiting on hidden screens are not looked at again every step.
    bool pendingMayStart_ = false;
    std::vector<Component*> passSnapshot_;
    uint64_t objectSerial_ = 0;
    uint64_t componentSerial_ = 0;

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<std::weak_ptr<Object>> pendingDestroy_;
    std::vector<std::weak_ptr<Object>> pendingAwake_;
    int constructing_ = 0;
    bool anyRemoved_ = false;
    SequenceScheduler sequences_;
};

template <class Fn>
void Scene::ForEachRunningComponent(UpdatePass pass, Fn&& fn) {
    // Components added during the pass wait for the next one; a nested pass
    // (a callback running frames) gets its own copy.
    std::vector<Component*> snapshot;
    snapshot.swap(passSnapshot_);
    snapshot.assign(passLists_[pass].begin(), passLists_[pass].end());
    for (Component* c : snapshot) {
        GameObject* go = c->gameObject();
        if (c->started() && c->enabled() && !c->IsDestroyScheduled() && go->activeInHierarchy() &&
            !go->IsDestroyScheduled())
            fn(*c);
    }
    snapshot.swap(passSnapshot_);
}

}  // namespace eng
