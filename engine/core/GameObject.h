#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Component;
class Scene;

// The per-frame passes a component can take part in; a component joins a pass's
// list only when its class overrides that pass's method.
enum UpdatePass : uint8_t { kFixedUpdatePass = 0, kUpdatePass = 1, kLateUpdatePass = 2, kUpdatePassCount = 3 };

template <class T>
constexpr uint8_t UpdatePassesOf() {
    using Base = void (Component::*)();
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Base>) m |= 1u << kFixedUpdatePass;
    if constexpr (!std::is_same_v<decltype(&T::Update), Base>) m |= 1u << kUpdatePass;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Base>) m |= 1u << kLateUpdatePass;
    return m;
}

// A named, tagged scene object with a transform and components.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent active. Kept up to date by SetActive and
    // reparenting, so reading it is free.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(const std::string& t) const { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), UpdatePassesOf<T>());
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* c : transform_.children()) c->gameObject()->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Engine bookkeeping: called when something above may have changed activity.
    void OnHierarchyActiveMaybeChanged(bool wasActiveInHierarchy);
    // Recomputes the cached flag of this object and its subtree from the parent's.
    void RefreshActiveInHierarchy();
    // Creation order within the scene; orders the per-pass component lists.
    uint64_t serial() const { return serial_; }

private:
    friend class Scene;
    void Attach(std::shared_ptr<Component> c, uint8_t passes);
    void PropagateActivation(bool nowActive);

    Scene* scene_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    uint64_t serial_ = 0;
    std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace eng
