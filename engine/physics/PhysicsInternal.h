#pragma once
// Bullet-side state of the physics components. Included only by the .cpp
// files of engine/physics; nothing outside this folder sees Bullet.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace eng {
class Collider;
class PhysicsWorld;
class Rigidbody;
class Transform;
}  // namespace eng

namespace eng::physics_detail {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// What a btCollisionObject's user pointer is.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

// Broadphase groups. A pair is considered when each side's group is in the
// other's mask (see MaskFor).
enum Group : int {
    kDynamic = 1,
    kStatic = 2,
    kKinematic = 4,
    kBodyTrigger = 8,     // a trigger that moves with a body
    kStaticTrigger = 16,  // a trigger with no body
    kAllGroups = 31,
};
inline int MaskFor(int group) {
    switch (group) {
        case kStatic: return kDynamic | kBodyTrigger;
        case kKinematic: return kDynamic | kBodyTrigger | kStaticTrigger;
        case kStaticTrigger: return kDynamic | kKinematic | kBodyTrigger;
        default: return kAllGroups;
    }
}

struct BodyData {
    PhysicsWorld* world = nullptr;              // set while registered
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // when the colliders need one (several, offset, on children)
    std::vector<Collider*> attached;            // solid colliders; compound child i is attached[i]
    // A single collider with a centre needs no compound: the Bullet body sits at
    // that centre (body-local offset, scaled), the object's origin this far behind it.
    glm::vec3 shapeOffset{0.0f};
    std::vector<Collider*> followers;           // trigger colliders moving with this body
    bool inWorld = false;
    int index = -1;                             // in the world's body list
    uint64_t stamp = 0;                         // transform chain stamp last synced
    glm::vec3 lastPosition{0.0f};               // pose last written to the transform
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 preStepVelocity{0.0f};
};

struct ColliderData {
    PhysicsWorld* world = nullptr;                // set while registered
    // Declared so that what is pointed into outlives what points into it.
    std::shared_ptr<const void> keepAlive;        // data the shape points into
    std::unique_ptr<btStridingMeshInterface> triangles;
    std::unique_ptr<btCollisionShape> baseShape;  // a mesh shape wrapped by `shape`
    std::unique_ptr<btCollisionShape> shape;      // the shape placed in the world (carries the scaling)
    std::unique_ptr<btCollisionObject> object;    // own object when static or a trigger
    bool objectInWorld = false;
    Rigidbody* owner = nullptr;    // solid collider that is part of this body's shape
    Rigidbody* follows = nullptr;  // trigger that moves with this body
    glm::vec3 scaling{1.0f};       // local scaling currently on `shape`
    uint64_t stamp = 0;
    uint32_t id = 0;               // fresh on every registration; keys contact pairs
    int index = -1;                // in the world's collider list
    int standaloneIndex = -1;      // in the world's list of own objects
};

// The Bullet pose of a body whose object stands at p, q (q normalised here).
inline btTransform BodyPose(const BodyData& d, const glm::vec3& p, glm::quat q) {
    const float len2 = glm::dot(q, q);
    q = len2 > 1e-12f ? q / std::sqrt(len2) : glm::quat(1, 0, 0, 0);
    return ToBt(p + q * d.shapeOffset, q);
}
// Where the object of a body stands, from the body's Bullet pose.
inline glm::vec3 ObjectPosition(const BodyData& d, const btTransform& t) {
    return ToGlm(t.getOrigin()) - ToGlm(t.getRotation()) * d.shapeOffset;
}

// Changes whenever this transform or any parent changes (value, scale, parent).
uint64_t ChainStamp(const Transform& t);
// The same, for the part of the chain below `stop` (exclusive).
uint64_t ChainStampUpTo(const Transform& t, const Transform* stop);

// What a Bullet object stands for. `child` is the compound child index Bullet
// reports for a contact point or ray hit (ignored for single shapes).
Collider* ColliderOf(const btCollisionObject* o, int child);
Rigidbody* MovingBodyOf(const btCollisionObject* o);  // the body it moves with, if any
bool IsTriggerObject(const btCollisionObject* o);
glm::vec3 PreStepVelocityOf(const btCollisionObject* o);

}  // namespace eng::physics_detail
