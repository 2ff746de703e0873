/*
 * Connects a scene object to its Bullet body by holding the settings, turning them into Bullet's
 * terms and keeping body and transform in agreement. Enabling registers the object with the
 * current world, and disabling or destroying takes it out again. Setters store the value in a
 * field first and then push it on if a world or body is there, so values set earlier are kept.
 * ApplySettings reads those fields to configure the body. Pose changes go through WriteTransform
 * before the body itself is moved, and forces go straight to Bullet.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

using namespace physics_detail;

namespace {

// Bullet damps by (1 - b)^dt per step; the drag model wants 1 / (1 + drag * dt).
float BulletDamping(float drag, float dt) {
    // Returns before the division by dt below; zero or negative drag means no damping.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // With drag 1 and dt 0.02, perStep is about 0.980 and the result about 0.628. Bullet then
    // computes (1 - 0.628)^0.02, which is 0.980 again.
    float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

Rigidbody::Rigidbody() : data_(std::make_unique<BodyData>()) {}

// The body's data is still alive here, since members are destroyed only after this block has run.
Rigidbody::~Rigidbody() {
    if (data_->world) data_->world->RemoveBody(*this);
}

PhysicsWorld* Rigidbody::world() const { return data_->world; }
bool Rigidbody::inWorld() const { return data_->inWorld; }

// Without a current world nothing is registered, and the setters just keep their values in the
// fields.
void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::TryGet()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (data_->world) data_->world->RemoveBody(*this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

glm::vec3 Rigidbody::LinearFactor() const {
    using namespace RigidbodyConstraints;
    return {constraints_ & FreezePositionX ? 0.0f : 1.0f, constraints_ & FreezePositionY ? 0.0f : 1.0f,
            constraints_ & FreezePositionZ ? 0.0f : 1.0f};
}

glm::vec3 Rigidbody::AngularFactor() const {
    using namespace RigidbodyConstraints;
    return {constraints_ & FreezeRotationX ? 0.0f : 1.0f, constraints_ & FreezeRotationY ? 0.0f : 1.0f,
            constraints_ & FreezeRotationZ ? 0.0f : 1.0f};
}

// Rebuilds the body's whole configuration from the fields, so one changed setting can be applied
// by calling it again. Does nothing until a Bullet body exists. Mass must be set before gravity,
// because Bullet's setGravity multiplies the acceleration by the mass it currently holds.
void Rigidbody::ApplySettings(float dt, const glm::vec3& gravity) {
    btRigidBody* b = data_->body.get();
    if (!b) return;
    int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b->setCollisionFlags(flags);
    if (isKinematic_) {
        // Zero mass gives Bullet an infinitely heavy body that contacts and forces cannot move.
        b->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = b->getCollisionShape();
        auto* compound = shape && shape->isCompound() ? static_cast<const btCompoundShape*>(shape) : nullptr;
        // With no shape to measure, inertia falls back to that of a solid ball, 2/5 * m * r^2. A
        // mass of 2 gives 0.2 on each axis, so the body can still be turned.
        if (!shape || (compound && compound->getNumChildShapes() == 0)) {
            float i = 0.4f * mass_ * 0.25f;  // a ball of radius 0.5
            inertia.setValue(i, i, i);
        } else {
            shape->calculateLocalInertia(mass_, inertia);
        }
        b->setMassProps(mass_, inertia);
    }
    // setMassProps changes only the local inertia; the world-space tensor used for torques has to
    // be recomputed from it.
    b->updateInertiaTensor();
    b->setDamping(BulletDamping(drag_, dt), BulletDamping(angularDrag_, dt));
    b->setLinearFactor(ToBt(LinearFactor()));
    b->setAngularFactor(ToBt(AngularFactor()));
    // A body that cannot turn has no gyroscopic torque to work out each step.
    if ((constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation)
        b->setFlags(b->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    else
        b->setFlags(b->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // The flag matters as well as the value: without it Bullet would give the body the world's
    // gravity when it is added to the world.
    if (useGravity_) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(ToBt(gravity));
    } else {
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    // The factors only block new impulses, so speed already present on a frozen axis has to be
    // removed here.
    b->setLinearVelocity(b->getLinearVelocity() * ToBt(LinearFactor()));
    b->setAngularVelocity(b->getAngularVelocity() * ToBt(AngularFactor()));
    // A sleeping body would not react to the force calls below, which do not wake it. The forced
    // variant sets the state whatever the current one is.
    b->forceActivationState(DISABLE_DEACTIVATION);
}

void Rigidbody::SetMass(float m) {
    // Bullet treats mass 0 as static, so zero and negative values become a tiny positive mass and
    // the body stays dynamic.
    mass_ = std::max(m, 1e-7f);
    if (data_->world) ApplySettings(data_->world->fixedDelta(), data_->world->gravity());
}

void Rigidbody::SetDrag(float d) {
    drag_ = std::max(d, 0.0f);
    if (data_->world) ApplySettings(data_->world->fixedDelta(), data_->world->gravity());
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    if (data_->world) ApplySettings(data_->world->fixedDelta(), data_->world->gravity());
}

void Rigidbody::SetKinematic(bool on) {
    if (isKinematic_ == on) return;
    // Stored before the refresh, so that settings applied from there on see the new mode.
    isKinematic_ = on;
    // Kinematic and dynamic bodies sit in different broadphase groups.
    if (data_->world) data_->world->RefreshBody(*this);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (data_->world) ApplySettings(data_->world->fixedDelta(), data_->world->gravity());
}

void Rigidbody::SetConstraints(unsigned flags) {
    // Bits outside the known freeze flags are dropped.
    constraints_ = flags & RigidbodyConstraints::FreezeAll;
    velocity_ *= LinearFactor();
    angularVelocity_ *= AngularFactor();
    if (data_->world) ApplySettings(data_->world->fixedDelta(), data_->world->gravity());
    else if (data_->body) {
        data_->body->setLinearFactor(ToBt(LinearFactor()));
        data_->body->setAngularFactor(ToBt(AngularFactor()));
        data_->body->setLinearVelocity(ToBt(velocity_));
        data_->body->setAngularVelocity(ToBt(angularVelocity_));
    }
}

// Steps change the body's velocity but not the field, so the body is asked first.
glm::vec3 Rigidbody::velocity() const {
    return data_->body ? ToGlm(data_->body->getLinearVelocity()) : velocity_;
}

// With the Y position frozen, (3, 2, 0) is stored and applied as (3, 0, 0).
void Rigidbody::SetVelocity(const glm::vec3& v) {
    velocity_ = v * LinearFactor();
    if (data_->body) data_->body->setLinearVelocity(ToBt(velocity_));
}

glm::vec3 Rigidbody::angularVelocity() const {
    return data_->body ? ToGlm(data_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w * AngularFactor();
    if (data_->body) data_->body->setAngularVelocity(ToBt(angularVelocity_));
}

glm::vec3 Rigidbody::position() const { return transform().position(); }
glm::quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::WriteTransform(const glm::vec3& p, const glm::quat& q) {
    Transform& t = transform();
    t.SetPosition(p);
    t.SetRotation(q);
    data_->lastPosition = p;
    data_->lastRotation = q;
    // Taken after both setters, so that it includes the changes they made; an earlier stamp would
    // make this write look like a move by game code.
    data_->stamp = ChainStamp(t);
}

void Rigidbody::PlaceBody(const glm::vec3& p, const glm::quat& q) {
    if (!data_->body) return;
    btTransform bt = BodyPose(*data_, p, q);
    data_->body->setWorldTransform(bt);
    data_->body->setInterpolationWorldTransform(bt);
    // The bounds follow right away, so the broadphase does not keep the body at its old place.
    if (data_->world) data_->world->UpdateAabb(*this);
}

void Rigidbody::SetPosition(const glm::vec3& p) {
    glm::quat q = rotation();
    WriteTransform(p, q);
    PlaceBody(p, q);
}

void Rigidbody::SetRotation(const glm::quat& q) {
    glm::vec3 p = position();
    WriteTransform(p, glm::normalize(q));
    PlaceBody(p, q);
}

// A kinematic body moved by 0.1 before a step of 0.02 gets a velocity of 5 from Bullet. Outside
// the world there is no step to derive it from, so the call teleports instead.
void Rigidbody::MovePosition(const glm::vec3& p) {
    if (!isKinematic_ || !data_->inWorld) return SetPosition(p);
    // Only the current pose moves: Bullet derives the kinematic velocity from
    // the old interpolation pose, so contacts get pushed along.
    glm::quat q = rotation();
    WriteTransform(p, q);
    data_->body->setWorldTransform(BodyPose(*data_, p, q));
    data_->world->UpdateAabb(*this);
}

// Works like MovePosition, with the angular velocity derived from the turn.
void Rigidbody::MoveRotation(const glm::quat& q) {
    if (!isKinematic_ || !data_->inWorld) return SetRotation(q);
    glm::vec3 p = position();
    WriteTransform(p, glm::normalize(q));
    data_->body->setWorldTransform(BodyPose(*data_, p, q));
    data_->world->UpdateAabb(*this);
}

// Dropped, not queued, when the body is missing, out of the world or kinematic. Bullet divides by
// mass, so the two mass-independent modes multiply by it first: with mass 2, an Acceleration of 3
// is applied as force 6 and yields 3 again. Forces act during the next step, while impulses change
// the velocity at once.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* b = data_->body.get();
    if (!b || !data_->inWorld || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: b->applyCentralForce(ToBt(force * mass_)); break;
        case ForceMode::Impulse: b->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: b->applyCentralImpulse(ToBt(force * mass_)); break;
    }
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* b = data_->body.get();
    if (!b || !data_->inWorld || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force: b->applyTorque(ToBt(torque)); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::Acceleration:
            // Inverting the inverse world inertia gives the inertia itself; torque = inertia *
            // acceleration, so the body's resistance cancels out.
            b->applyTorque(b->getInvInertiaTensorWorld().inverse() * ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            // Added directly to the velocity, bypassing inertia; the factor keeps frozen axes
            // unchanged.
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(torque) * b->getAngularFactor());
            break;
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    btRigidBody* b = data_->body.get();
    if (!b || !data_->inWorld || isKinematic_) return;
    // Bullet expects an offset from the centre of mass, not a world point. A force (2, 0, 0) at
    // offset (0, 1, 0) also produces the torque (0, 0, -2).
    btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b->applyForce(ToBt(force), rel); break;
        // Scaling by mass cancels it for the linear part only; the resulting spin still depends on
        // the inertia.
        case ForceMode::Acceleration: b->applyForce(ToBt(force * mass_), rel); break;
        case ForceMode::Impulse: b->applyImpulse(ToBt(force), rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(ToBt(force * mass_), rel); break;
    }
}

}  // namespace eng
