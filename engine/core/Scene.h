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
    template <class Fn>
    void ForEachRunningComponent(Fn&& fn);
    void FlushDestroys();
    void BroadcastApplicationPause(bool paused);

    // Transform bookkeeping for root order.
    int RootIndexOf(const GameObject* go) const;
    void SetRootIndex(GameObject* go, int index);
    void AddRoot(GameObject* go) { roots_.push_back(go); }
    void RemoveRoot(GameObject* go);

    // Component bookkeeping.
    void QueueAwake(Component* c) { pendingAwake_.push_back(c->weak_from_this()); }

private:
    void DestroyNow(GameObject* go);
    void MarkDestroyed(GameObject* go);

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<std::weak_ptr<Object>> pendingDestroy_;
    std::vector<std::weak_ptr<Object>> pendingAwake_;
    int constructing_ = 0;
    bool anyRemoved_ = false;
    SequenceScheduler sequences_;
};

template <class Fn>
void Scene::ForEachRunningComponent(Fn&& fn) {
    // Objects created during the pass wait for the next frame.
    size_t n = objects_.size();
    std::vector<GameObject*> snapshot;
    snapshot.reserve(n);
    for (size_t i = 0; i < n; ++i) snapshot.push_back(objects_[i].get());
    for (GameObject* go : snapshot) {
        if (go->IsDestroyScheduled() || !go->activeInHierarchy()) continue;
        auto& comps = go->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->started() && c->enabled() && !c->IsDestroyScheduled()) fn(*c);
            if (!go->activeInHierarchy()) break;
        }
    }
}

}  // namespace eng
