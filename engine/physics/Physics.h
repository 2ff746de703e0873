#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace eng {

// Static shorthands on the current engine's PhysicsWorld, in game terms.
// Without a physics service every query misses.
class Physics {
public:
    static constexpr float kInfinity = PhysicsWorld::kInfinity;

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity);
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity);
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
};

}  // namespace eng
