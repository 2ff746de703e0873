/*
 * Ties a collider component to the PhysicsWorld: enabling adds it, disabling removes it, and
 * setters ask the world to reshape it. data_->world decides which path a change takes; while it is
 * null, setters only store values for the next time the collider is added.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

using namespace physics_detail;

Collider::Collider() : data_(std::make_unique<ColliderData>()) {}

Collider::~Collider() {
    if (data_->world) data_->world->RemoveCollider(*this);
}

PhysicsWorld* Collider::world() const { return data_->world; }

// A solid part of a body has an owner and no object of its own in the world, so either sign
// counts.
bool Collider::inWorld() const { return data_->owner != nullptr || data_->objectInWorld; }

Rigidbody* Collider::attachedRigidbody() const { return data_->owner ? data_->owner : data_->follows; }

glm::vec3 Collider::ShapeScaling(const glm::vec3& lossyScale) const { return glm::abs(lossyScale); }

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::TryGet()) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (data_->world) data_->world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    OnDisable();
    // Looked up afresh, since a collider that was never enabled has no data_->world.
    if (PhysicsWorld* w = PhysicsWorld::TryGet()) w->ForgetCollider(*this);
}

void Collider::ShapeChanged() {
    if (data_->world) {
        data_->world->ReshapeCollider(*this);
        return;
    }
    // Not in a world: nothing refers to the shape, it is rebuilt when added.
    data_->shape.reset();
    // Users go before what they point into: shape, baseShape, triangles, then the mesh data.
    data_->baseShape.reset();
    data_->triangles.reset();
    data_->keepAlive.reset();
}

void Collider::SetTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    if (data_->world) data_->world->ReshapeCollider(*this);
}

void Collider::SetCenter(const glm::vec3& c) {
    center_ = c;
    if (data_->world) data_->world->ReshapeCollider(*this);
}

void Collider::SetMaterial(const PhysicMaterial& m) {
    material_ = m;
    if (data_->world) data_->world->ReshapeCollider(*this);
}

}  // namespace eng
