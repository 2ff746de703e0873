#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class Collider;
class Engine;
class Rigidbody;

// The physics service, on Bullet. Provided by whoever builds the engine:
//   engine.Provide<PhysicsWorld, PhysicsWorld>(std::make_unique<PhysicsWorld>());
//
// Each fixed step (FixedStep, after FixedUpdate):
//   1. transforms moved by game code since the last step are pushed into the
//      world (bodies teleport, static colliders and triggers follow, scale
//      changes resize the shapes);
//   2. the world advances exactly one step of dt;
//   3. body poses are written back into their transforms;
//   4. OnCollisionEnter / OnTriggerEnter go out to the components of both
//      objects, once per new pair. A pair that separates and touches again
//      reports again. Callbacks run after the step on the main thread; they
//      may destroy or deactivate objects (objects inactive by the time their
//      turn comes get nothing).
//
// Contact normal convention: Collision::normal points from the other body
// toward the receiving one, on both sides (a ball resting on the floor gets
// +Y, the floor gets -Y). Collision::relativeVelocity is the other body's
// velocity minus the receiver's, both taken before the step.
// Collision::gameObject is the object of the other collider's body (the
// collider's own object when it has none); Collision::collider is the other
// collider itself. Components on a collider's object hear of its contacts, and
// so do those on its body's object when that is a parent.
class PhysicsWorld : public Subsystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's world; Get() requires one, TryGet() may return null.
    static PhysicsWorld& Get();
    static PhysicsWorld* TryGet();

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);

    void FixedStep(Engine& engine, float dt) override;
    // The same step without an engine around it.
    void Step(float dt);

    // Closest hit along the ray. The direction need not be normalised; a zero
    // direction hits nothing. Colliders that contain the origin are not hit.
    // Triggers are skipped unless hitTriggers. An infinite maxDistance is fine.
    // Without `hit` it only answers whether anything is hit, and stops at the first.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                 RaycastHit* hit = nullptr, bool hitTriggers = false);
    // Every collider along the ray (one hit each), nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = kInfinity, bool hitTriggers = false);

    // The two colliders (their bodies, for colliders that are part of one)
    // stop or start colliding with each other.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool IsCollisionIgnored(const Collider& a, const Collider& b) const;

    // Pushes transforms moved by game code now instead of at the next step.
    // Ray casts call it themselves.
    void SyncTransforms();

    // Takes every object out of the world and puts it back in an order that depends only on
    // the scene as it stands (each object's path, pose and size), with the broadphase, the
    // solver and the contact pairs started afresh. After it, the same scene steps the same
    // way whatever was created and destroyed before: a recorded match plays back exactly in a
    // game with another history.
    void Reorder();

    // A text of everything that decides the next steps, for finding where two runs that should
    // be the same part: every object of the world in Bullet's order with its pose, velocities and
    // sleep state, then every contact manifold in the dispatcher's order. Floats are exact (hex).
    std::string DebugState() const;
    // Called in every step right before the world advances (after the moved transforms are in).
    void SetBeforeStepObserver(std::function<void()> observer);

    int bodyCount() const;          // bodies in the world
    int collisionObjectCount() const;  // every Bullet object in the world
    uint64_t stepCount() const;
    // Pairs touching after the last step: all of them, and those of two moving bodies.
    struct TouchCount {
        int pairs = 0;
        int bodyPairs = 0;
    };
    TouchCount touching() const;

    // Component bookkeeping (called by Rigidbody and Collider).
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void RefreshBody(Rigidbody& rb);  // flags or mass changed
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ReshapeCollider(Collider& c);  // shape parameters or trigger flag changed
    void ForgetCollider(const Collider& c);  // the collider is going away
    void UpdateAabb(Rigidbody& rb);
    float fixedDelta() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
