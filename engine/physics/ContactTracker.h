#pragma once
// Internal to engine/physics: finds contact and trigger pairs that began in
// the last step and reports them once.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/PhysicsInternal.h"

namespace eng {
class Object;
}

namespace eng::physics_detail {

class ContactTracker {
public:
    // A solid pair touches from the step in which Bullet first keeps a contact
    // point for it (within its 2 cm contact threshold: the points the solver
    // acts on in that same step, so the velocities before the step are the
    // ones before impact). A trigger pair needs real overlap. Either stays
    // touching while Bullet keeps any contact point for it.
    // Reads Bullet's contact manifolds after a step; `step` tells this step apart.
    void Scan(btDispatcher& dispatcher, uint32_t step);
    // Sends the entries found by the last Scan to both sides.
    void Dispatch();
    size_t trackedPairs() const { return pairs_.size(); }
    // Forgets every touching pair: the next step reports the contacts still there as new.
    void Reset() {
        pairs_.clear();
        events_.clear();
    }

private:
    struct Pair {
        uint32_t seen;
        bool trigger;
    };
    struct Event {
        std::weak_ptr<Object> a, b;  // the two colliders
        glm::vec3 point;
        glm::vec3 normalOnB;         // from b toward a
        glm::vec3 velocityA, velocityB;
        bool trigger;
    };
    static void Deliver(const std::weak_ptr<Object>& self, const std::weak_ptr<Object>& other, const Event& e,
                        const glm::vec3& normal, const glm::vec3& relativeVelocity);

    std::unordered_map<uint64_t, Pair> pairs_;  // by the two collider ids
    std::vector<Event> events_;
    std::vector<Event> dispatching_;
};

}  // namespace eng::physics_detail
