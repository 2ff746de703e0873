/*
 * Pops the direct children of an object out of or into view by chaining two scale tweens per
 * child, the second started from the end of the first. The callbacks run long after the call has
 * returned, so they hold eng::Ref handles and check them before touching an object. Only the first
 * child that qualifies carries the caller's completion, which keeps it from running more than
 * once; with no such child it does not run at all.
 */
#include "game/battle/AnimationObjectManager.h"

#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Anim {

namespace {

void SetColliders(eng::GameObject& go, bool on) {
    std::vector<eng::Collider*> colliders;
    go.GetComponentsInChildren(colliders, true);
    for (auto* c : colliders) c->SetEnabled(on);
}

// Sets the same constraints on every body found under the object. Growth passes FreezeAll at the
// start and None at the end, so bodies come out of it unconstrained whatever they had before.
void SetBodies(eng::GameObject& go, unsigned constraints) {
    std::vector<eng::Rigidbody*> bodies;
    go.GetComponentsInChildren(bodies, true);
    for (auto* b : bodies) b->SetConstraints(constraints);
}

// Returns a list of its own, so the loops below do not walk the transform's child list while they
// switch and change the children.
std::vector<eng::GameObject*> Children(eng::GameObject& obj) {
    std::vector<eng::GameObject*> out;
    for (eng::Transform* c : obj.transform().children()) out.push_back(c->gameObject());
    return out;
}

}  // namespace

void AnimationObjectManager::Shrinked(eng::GameObject* obj, float duration, std::function<void()> onComplete) {
    if (!obj) return;
    eng::Ref<eng::GameObject> holder(obj);
    bool first = true;
    for (eng::GameObject* c : Children(*obj)) {
        // Tests the whole hierarchy: when `obj` itself is hidden no child passes, no tween starts
        // and `onComplete` is not called.
        if (!c->activeInHierarchy()) continue;
        const glm::vec3 s = c->transform().localScale();
        SetColliders(*c, false);
        // The first child's end switches the object off and then reports, so that a completion
        // which shows the object again (the Shrink cycle) is not undone.
        const bool firstChild = first;
        std::function<void()> done = first ? onComplete : nullptr;
        first = false;
        eng::Ref<eng::GameObject> child(c);
        // For a child at scale 1 and a duration of 0.4, it swells to 1.15 in 0.2 s and then
        // shrinks to 0 in 0.4 s, so the whole takes 1.5 times `duration`.
        eng::Tween::Scale(c->transform(), s + glm::vec3(0.15f), duration * 0.5f, eng::Tween::kDefaultEase,
                          [child, holder, duration, done, firstChild] {
                              eng::GameObject* go = child.Get();
                              if (!go) return;
                              eng::Tween::Scale(go->transform(), glm::vec3(0.0f), duration, eng::Tween::kDefaultEase,
                                                [holder, done, firstChild] {
                                                    if (!firstChild) return;
                                                    if (eng::GameObject* h = holder.Get()) h->SetActive(false);
                                                    if (done) done();
                                                });
                          });
    }
}

void AnimationObjectManager::Growth(eng::GameObject* obj, const glm::vec3& targetSize, float duration,
                                    std::function<void()> onComplete) {
    if (!obj) return;
    obj->SetActive(true);
    bool first = true;
    for (eng::GameObject* c : Children(*obj)) {
        // Looks only at the child's own switch, so a child that was switched off on purpose stays
        // off, while a hidden ancestor further up does not matter.
        if (!c->activeSelf()) continue;
        c->SetActive(true);
        c->transform().SetLocalScale(glm::vec3(0.0f));
        // Frozen and without colliders, the child is not pushed about by physics, nor pushes
        // others, while its size is changing.
        SetBodies(*c, eng::RigidbodyConstraints::FreezeAll);
        SetColliders(*c, false);
        std::function<void()> done = first ? onComplete : nullptr;
        first = false;
        eng::Ref<eng::GameObject> child(c);
        // With a target of 1 and a duration of 0.3, the scale goes from 0 to 1.15 in 0.3 s and
        // back to 1 in another 0.3 s, twice `duration` in all.
        eng::Tween::Scale(c->transform(), targetSize + glm::vec3(0.15f), duration, eng::Tween::kDefaultEase,
                          [child, targetSize, duration, done] {
                              eng::GameObject* go = child.Get();
                              if (!go) return;
                              eng::Tween::Scale(go->transform(), targetSize, duration, eng::Tween::kDefaultEase,
                                                [child, done] {
                                                    if (eng::GameObject* g = child.Get()) {
                                                        SetBodies(*g, eng::RigidbodyConstraints::None);
                                                        SetColliders(*g, true);
                                                    }
                                                    // Outside the check above, so the caller still hears
                                                    // of the end if the child has gone during the second
                                                    // tween.
                                                    if (done) done();
                                                });
                          });
    }
}

}  // namespace Anim
