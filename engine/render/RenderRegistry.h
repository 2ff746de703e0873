#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {

// Every live instance of a render component type, so the renderer finds what
// to draw without scanning the whole scene. Instances join when constructed
// and leave when destroyed; `Active` filters the ones a scene should draw.
template <class T>
class RenderRegistry {
public:
    static void Add(T* c) { List().push_back(c); }
    static void Remove(T* c) {
        auto& l = List();
        auto it = std::find(l.begin(), l.end(), c);
        if (it != l.end()) {
            *it = l.back();
            l.pop_back();
        }
    }
    // Enabled, active in the hierarchy and part of `scene`, in no set order.
    static void Active(const Scene& scene, std::vector<T*>& out) {
        out.clear();
        for (T* c : List()) {
            GameObject* go = c->gameObject();
            if (!go || &go->scene() != &scene || c->IsDestroyScheduled() || go->IsDestroyScheduled()) continue;
            if (c->isActiveAndEnabled()) out.push_back(c);
        }
    }
    // The active instance of `scene` that `better(a, b)` (is a preferred over b?) prefers to every
    // other; none when there is none.
    template <class Better>
    static T* Best(const Scene& scene, Better better) {
        static std::vector<T*> active;
        Active(scene, active);
        T* best = nullptr;
        for (T* c : active)
            if (!best || better(c, best)) best = c;
        return best;
    }
    static const std::vector<T*>& All() { return List(); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace eng
