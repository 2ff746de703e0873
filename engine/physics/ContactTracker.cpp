/*
 * Turns Bullet's contact manifolds into one enter callback per side for each collider pair that
 * starts touching. Scan runs after a step, compares the manifolds with pairs_, queues an event for
 * each new pair and drops pairs without points; Dispatch then delivers the queue. Each Scan needs
 * a step number different from the last, or separated pairs would look freshly seen. Events hold
 * weak references, so a collider destroyed before its delivery is skipped.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng::physics_detail {

namespace {

uint64_t PairKey(uint32_t a, uint32_t b) {
    // The smaller id goes in the high half, so ids 2 and 5 give the same key in either order.
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

// Calls fn on every running component of go, stopping if go goes away.
template <class Fn>
void SendTo(GameObject* go, Fn&& fn) {
    auto& comps = go->components();
    // Indexed, with the size read again each round, because a callback may add components and so
    // invalidate iterators.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->enabled() && c->started() && !c->IsDestroyScheduled()) fn(*c);
        if (!go->activeInHierarchy() || go->IsDestroyScheduled()) break;
    }
}

}  // namespace

void ContactTracker::Scan(btDispatcher& dispatcher, uint32_t step) {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
        const float enter = trigger ? 0.0f : BT_LARGE_FLOAT;
        uint64_t handled = 0;  // ids start at 1, so no pair has key 0
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const uint64_t key = PairKey(c0->data().id, c1->data().id);
            // One manifold of a compound body can hold points of several collider pairs, so each
            // point is looked up; this skips further points of the pair just handled.
            if (key == handled) continue;
            auto it = pairs_.find(key);
            // A pair whose trigger flag has changed does not match and is treated as new.
            if (it != pairs_.end() && it->second.trigger == trigger) {
                it->second.seen = step;
                handled = key;
                continue;
            }
            // The pair is not marked handled, so a deeper point later in the manifold can still
            // start it.
            if (pt.getDistance() > enter) continue;
            if (it != pairs_.end()) it->second = Pair{step, trigger};
            else pairs_.emplace(key, Pair{step, trigger});
            handled = key;
            // The solver has already changed the current velocities, so the event takes those from
            // before the step.
            events_.push_back(Event{c0->weak_from_this(), c1->weak_from_this(),
                                    ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                    ToGlm(pt.m_normalWorldOnB), PreStepVelocityOf(o0), PreStepVelocityOf(o1), trigger});
        }
    }
    // Pairs without contact points this step have separated.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen != step) it = pairs_.erase(it);
        else ++it;
    }
}

void ContactTracker::Dispatch() {
    // Callbacks may run queries or change the scene; they never see this list.
    dispatching_.swap(events_);
    // Events queued from here on wait for the next Dispatch, and the loop's list stays unchanged.
    events_.clear();
    for (const Event& e : dispatching_) {
        // Each side gets the normal pointing toward itself and the other's velocity minus its own:
        // with A at 3 and B at -1 along an axis, A receives -4 and B receives 4.
        Deliver(e.a, e.b, e, e.normalOnB, e.velocityB - e.velocityA);
        Deliver(e.b, e.a, e, -e.normalOnB, e.velocityA - e.velocityB);
    }
    dispatching_.clear();
}

void ContactTracker::Deliver(const std::weak_ptr<Object>& selfRef, const std::weak_ptr<Object>& otherRef,
                             const Event& e, const glm::vec3& normal, const glm::vec3& relativeVelocity) {
    // The locks keep both colliders alive until the callbacks have returned.
    auto selfObj = selfRef.lock();
    auto otherObj = otherRef.lock();
    if (!selfObj || !otherObj) return;
    auto* self = static_cast<Collider*>(selfObj.get());
    auto* other = static_cast<Collider*>(otherObj.get());
    GameObject* go = self->gameObject();
    // Tested at each delivery, since an earlier callback may have disabled or deactivated this
    // side.
    if (!go || !self->enabled() || self->IsDestroyScheduled() || go->IsDestroyScheduled() ||
        !go->activeInHierarchy())
        return;
    // A collider that is part of a body on a parent object reports there too.
    Rigidbody* body = self->attachedRigidbody();
    // Null when the body sits on the collider's own object, which would otherwise be told twice.
    GameObject* bodyObject = body && body->gameObject() != go ? body->gameObject() : nullptr;
    if (e.trigger) {
        auto send = [&](Component& c) { c.OnTriggerEnter(*other); };
        SendTo(go, send);
        if (bodyObject && bodyObject->activeInHierarchy() && !bodyObject->IsDestroyScheduled()) SendTo(bodyObject, send);
        return;
    }
    Collision collision;
    Rigidbody* otherBody = other->attachedRigidbody();
    // With a body, gameObject is the body's object, while collider stays the part that was
    // touched.
    collision.gameObject = otherBody ? otherBody->gameObject() : other->gameObject();
    collision.collider = other;
    collision.point = e.point;
    collision.normal = normal;
    collision.relativeVelocity = relativeVelocity;
    auto send = [&](Component& c) { c.OnCollisionEnter(collision); };
    SendTo(go, send);
    if (bodyObject && bodyObject->activeInHierarchy() && !bodyObject->IsDestroyScheduled()) SendTo(bodyObject, send);
}

}  // namespace eng::physics_detail
