/*
 * Forwards each call to the current PhysicsWorld, looked up every time rather than kept. Without a
 * world, rays find nothing and changes are dropped, not saved for a later world.
 */
#include "engine/physics/Physics.h"

namespace eng {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    PhysicsWorld* w = PhysicsWorld::TryGet();
    return w && w->Raycast(origin, direction, maxDistance, nullptr);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance) {
    PhysicsWorld* w = PhysicsWorld::TryGet();
    // Without a world, hit is left untouched, so read it only after true.
    return w && w->Raycast(origin, direction, maxDistance, &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    PhysicsWorld* w = PhysicsWorld::TryGet();
    return w ? w->RaycastAll(origin, direction, maxDistance) : std::vector<RaycastHit>{};
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::TryGet()) w->IgnoreCollision(a, b, ignore);
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::TryGet();
    // The fallback is a constant: after SetGravity without a world, this still returns -9.81 on Y.
    return w ? w->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& g) {
    if (PhysicsWorld* w = PhysicsWorld::TryGet()) w->SetGravity(g);
}

}  // namespace eng
