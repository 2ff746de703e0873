/*
 * Keeps a Bullet dynamics world in line with the game's transforms, bodies and colliders, and
 * answers ray casts against it. A solid collider at or below a registered body becomes part of
 * that body's shape; other colliders get a static Bullet object of their own, and a trigger below
 * a body is moved along with it. Each step pushes changed transforms into Bullet, simulates,
 * writes the resulting poses back and then reports contacts. Hash stamps over a transform and its
 * parents tell which poses changed since the last push. Registration lists, Bullet objects and the
 * indexes stored in the components have to change together, so colliders move in and out through
 * Detach and Resolve.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <set>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/UprightCylinderAlgorithm.h"

namespace eng {

using namespace physics_detail;

// ---------------------------------------------------------------------------
// Helpers shared with the other physics files.

namespace physics_detail {

// Covers the transform and every ancestor, so a change to a parent's version changes the child's
// stamp too.
uint64_t ChainStamp(const Transform& t) { return ChainStampUpTo(t, nullptr); }

// Hashes version and address of each transform from t upwards, leaving out stop and what lies
// above it. The address is mixed in so that a new parent with the same version number still gives
// another stamp. With a body's transform as stop, the stamp changes when a collider moves relative
// to the body but not when the body itself moves.
uint64_t ChainStampUpTo(const Transform& t, const Transform* stop) {
    uint64_t h = 1469598103934665603ull;
    for (const Transform* p = &t; p && p != stop; p = p->parent()) {
        h = (h ^ p->version()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<uintptr_t>(p)) * 1099511628211ull;
    }
    return h;
}

// Maps a Bullet object back to a game collider. For a compound body, child is an index into
// attached, which works because RebuildBodyShape adds the children in that order. Without a usable
// child index the body's first collider stands for it, and a body without colliders gives null.
Collider* ColliderOf(const btCollisionObject* o, int child) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    const BodyData& d = static_cast<Rigidbody*>(o->getUserPointer())->data();
    if (d.attached.empty()) return nullptr;
    if (d.compound && child >= 0 && child < static_cast<int>(d.attached.size())) return d.attached[child];
    return d.attached[0];
}

// A trigger that follows a body counts as that body, though it has a Bullet object of its own.
// Static colliders give null.
Rigidbody* MovingBodyOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer())->data().follows;
    return nullptr;
}

bool IsTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Returns the velocity stored by the last PushTransforms, so contact code can see how fast a body
// moved before the solver changed it. Objects that follow no body count as standing still.
glm::vec3 PreStepVelocityOf(const btCollisionObject* o) {
    Rigidbody* rb = MovingBodyOf(o);
    return rb ? rb->data().preStepVelocity : glm::vec3(0.0f);
}

}  // namespace physics_detail

namespace {

using IgnoreSet = std::set<std::pair<const Collider*, const Collider*>>;

// Gives (a, b) and (b, a) the same key, so an ignored pair is stored once and found in either
// order.
std::pair<const Collider*, const Collider*> OrderedPair(const Collider* a, const Collider* b) {
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// Calls fn once for a standalone object and once per attached collider for a body; an object with
// another user index yields no call.
template <class Fn>
void ForEachColliderOf(const btCollisionObject* o, Fn&& fn) {
    if (o->getUserIndex() == kColliderObject) fn(static_cast<const Collider*>(o->getUserPointer()));
    else if (o->getUserIndex() == kBodyObject)
        for (const Collider* c : static_cast<Rigidbody*>(o->getUserPointer())->data().attached) fn(c);
}

// Group masks, then: nothing collides with the body it moves with, and
// ignored pairs stay apart.
struct PairFilter : btOverlapFilterCallback {
    // Points at the world's own set and is dereferenced without a null check, so the Impl
    // constructor sets it before installing the filter.
    const IgnoreSet* ignores = nullptr;

    // Bullet pairs whole objects, not single colliders, so one ignored collider pair keeps the two
    // objects apart altogether. If a body has colliders A and B and the pair (A, wall) is ignored,
    // B passes through the wall as well.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        Rigidbody* b0 = MovingBodyOf(o0);
        // The null check matters: two static objects both have no moving body and must not be
        // taken for parts of the same one.
        if (b0 && b0 == MovingBodyOf(o1)) return false;
        if (ignores->empty()) return true;
        bool ignored = false;
        ForEachColliderOf(o0, [&](const Collider* a) {
            ForEachColliderOf(o1, [&](const Collider* b) { ignored = ignored || ignores->count(OrderedPair(a, b)); });
        });
        return !ignored;
    }
};

// Gathers the hits of one cast in one of three ways: the closest hit, every hit (collectAll), or
// just whether there is one (anyHit). The normal is turned into world space on arrival, while the
// fraction stays relative to the segment that was cast.
struct RayCollector : btCollisionWorld::RayResultCallback {
    struct Found {
        const btCollisionObject* object;
        int child;
        btVector3 normal;
        btScalar fraction;
    };
    bool hitTriggers = false;
    bool collectAll = false;
    // Whether anything is hit, not what: the first hit ends the cast (Bullet tests no further
    // object once the closest fraction is 0), so a long ray through a crowd tests one of it.
    bool anyHit = false;
    Found closest{};
    std::vector<Found> all;

    // Replaces Bullet's group and mask test, so rays see every group except the two trigger
    // groups, which need hitTriggers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return hitTriggers || !(proxy->m_collisionFilterGroup & (kBodyTrigger | kStaticTrigger));
    }

    // The returned fraction tells Bullet how much of the ray is still of interest. In collectAll
    // it stays at 1, so later and farther hits keep coming in; otherwise it shrinks to each new
    // hit, and the last one stored is the closest.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Found f{r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                normalInWorldSpace ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal,
                r.m_hitFraction};
        // hasHit() looks at this member, so it has to be set in each mode.
        m_collisionObject = r.m_collisionObject;
        if (collectAll) {
            all.push_back(f);
            return m_closestHitFraction;
        }
        closest = f;
        m_closestHitFraction = anyHit ? btScalar(0) : r.m_hitFraction;
        return m_closestHitFraction;
    }
};

// Normalises the rotation before Bullet sees it. A quaternion of almost zero length cannot be
// normalised and becomes the identity.
btTransform Pose(const glm::vec3& p, glm::quat q) {
    float len2 = glm::dot(q, q);
    q = len2 > 1e-12f ? q / std::sqrt(len2) : glm::quat(1, 0, 0, 0);
    return ToBt(p, q);
}

// The collider's shape in world space, offset by its centre.
btTransform StandalonePose(const Collider& c) {
    // The centre is given in the collider's local space, so it is scaled first and then rotated. A
    // centre of (1, 0, 0) with scale 2 and no rotation puts the shape 2 units along x from the
    // object.
    const Transform& t = c.transform();
    glm::quat q = t.rotation();
    return Pose(t.position() + q * (c.center() * t.lossyScale()), q);
}

// The collider's shape relative to the body it is part of.
btTransform ChildPose(const Rigidbody& rb, const Collider& c) {
    // Works out the shape's world pose and brings it into the body's frame by undoing rotation and
    // position but not scale, since the Bullet body carries none. For an unrotated body at x = 10
    // with scale 2 and a shape centre at x = 14, the child sits at x = 4, in world units.
    const Transform& bt = rb.transform();
    const Transform& ct = c.transform();
    glm::quat inv = glm::inverse(bt.rotation());
    glm::quat cq = ct.rotation();
    glm::vec3 cp = ct.position() + cq * (c.center() * ct.lossyScale());
    return Pose(inv * (cp - bt.position()), inv * cq);
}

// Removes every occurrence and keeps the order of the rest, which decides the child indexes and
// which collider gives the body its material.
template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

// ---------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& o) : owner(o) {
        uprightCylinders.Register(dispatcher);
        world.setGravity(ToBt(gravity));
        // Static objects sleep; their boxes are updated when they are moved.
        world.setForceUpdateAllAabbs(false);
        // Each group of touching bodies is solved on its own and stops once its impulses settle,
        // so a crowd pressed together does not keep every lone body iterating with it.
        world.getSolverInfo().m_minimumSolverBatchSize = 1;
        world.getSolverInfo().m_leastSquaresResidualThreshold = 1e-6f;
        filter.ignores = &ignores;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    // Bullet's pools are filled in up front, 4096 manifolds and algorithms by default: 4.4 MB for
    // a match that keeps a few hundred. Past the pool it allocates each one on its own.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }

    // FindBody compares against this to accept bodies registered in this world and no other.
    PhysicsWorld& owner;
    // The order of these members matters: dispatcher, cylinder factory and world are built from
    // the ones declared above them, and the world is destroyed before the parts it points to.
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    // Upright cylinders meet side to side, and stand on each other where neither can turn, without GJK.
    UprightCylinderAlgorithm::CreateFunc uprightCylinders{config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btCompoundShape emptyShape;  // the shape of a body without colliders
    PairFilter filter;
    ContactTracker contacts;
    // An element's place is stored in the element: index for bodies and colliders, standaloneIndex
    // for standalone. Removal relies on this to move the last element into the gap without
    // searching.
    std::vector<Rigidbody*> bodies;      // registered, each in the Bullet world
    std::vector<Collider*> colliders;    // registered
    std::vector<Collider*> standalone;   // registered with an object of their own in the world
    IgnoreSet ignores;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // Length of the latest step, which ApplySettings needs whenever a body is rebuilt between
    // steps.
    float dt = 0.02f;
    uint64_t steps = 0;
    uint32_t nextId = 1;
    // True while contact callbacks run. It refuses a nested step or a Reorder and keeps ray casts
    // from pushing transforms.
    bool dispatching = false;
    std::function<void()> beforeStep;

    // Walks up from the collider's own object and takes the nearest body registered here. A body
    // that is not registered is passed over, and the search goes on above it.
    Rigidbody* FindBody(const Collider& c) const {
        for (const Transform* t = &c.transform(); t; t = t->parent()) {
            Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
            if (rb && rb->data().world == &owner && rb->data().index >= 0) return rb;
        }
        return nullptr;
    }

    // Tells whether the collider is disabled or about to be destroyed, so that removing its body
    // does not put it back into the world for its last moments.
    static bool Leaving(const Collider& c) {
        return !c.isActiveAndEnabled() || c.IsDestroyScheduled() || c.gameObject()->IsDestroyScheduled();
    }

    // Returns whether the scaling changed. Mirrored axes lose their sign and flat ones are kept at
    // 0.0001, so a scaling of (-2, 0, 1) reaches Bullet as (2, 0.0001, 1).
    bool ApplyScale(Collider& c) {
        ColliderData& cd = c.data();
        glm::vec3 s = glm::max(glm::abs(c.ShapeScaling(c.transform().lossyScale())), glm::vec3(1e-4f));
        if (s == cd.scaling) return false;
        cd.shape->setLocalScaling(ToBt(s));
        cd.scaling = s;
        return true;
    }

    // A collider that builds no shape gets an empty one, so the code after this can count on a
    // shape being there. The stored scaling goes back to 1 because the shape is new; with the old
    // value ApplyScale could find no difference and leave the new shape unscaled.
    void BuildShapeFor(Collider& c) {
        ColliderData& cd = c.data();
        c.BuildShape(cd);
        if (!cd.shape) cd.shape = std::make_unique<btEmptyShape>();
        cd.scaling = glm::vec3(1.0f);
        ApplyScale(c);
    }

    // Puts the body back into the world with a shape made of its colliders.
    void RebuildBodyShape(Rigidbody& rb) {
        BodyData& d = rb.data();
        btRigidBody* b = d.body.get();
        // The body leaves the world before its shape and group change, and is added again at the
        // end, so that Bullet makes a new proxy and new pairs for it.
        if (d.inWorld) {
            world.removeRigidBody(b);
            d.inWorld = false;
        }
        // An unregistered body stays out of the world.
        if (d.index < 0) return;
        std::unique_ptr<btCompoundShape> compound;
        btCollisionShape* shape = &emptyShape;
        glm::vec3 offset(0.0f);
        // A sole collider on the body's own object shares its rotation, so its shape can be used
        // directly, with the centre handled as an offset of the Bullet body. A collider on a child
        // object may be turned against the body and needs a compound.
        const bool single = d.attached.size() == 1 && d.attached[0]->gameObject() == rb.gameObject();
        if (single) {
            shape = d.attached[0]->data().shape.get();
            offset = SingleOffset(*d.attached[0]);
        } else if (!d.attached.empty()) {
            compound = std::make_unique<btCompoundShape>(true, static_cast<int>(d.attached.size()));
            for (Collider* c : d.attached) {
                // Children are added in the order of attached; ColliderOf and UpdateBodyGeometry
                // both use the child index as an index into that list.
                compound->addChildShape(ChildPose(rb, *c), c->data().shape.get());
                c->data().stamp = ChainStampUpTo(c->transform(), &rb.transform());
            }
            shape = compound.get();
        }
        // The old compound is still owned by the body data here. It is replaced after
        // setCollisionShape, so the Bullet body never points at a freed shape.
        MoveShapeOffset(d, offset);
        b->setCollisionShape(shape);
        d.compound = std::move(compound);
        // A body has one surface; its first collider's material gives it.
        PhysicMaterial m = d.attached.empty() ? PhysicMaterial{} : d.attached[0]->material();
        b->setFriction(m.friction);
        b->setRestitution(m.bounciness);
        b->setRollingFriction(m.rollingFriction);
        // Comes after the new shape is set, because the inertia depends on it, and before the body
        // enters the world.
        rb.ApplySettings(dt, gravity);
        int group = rb.isKinematic() ? kKinematic : kDynamic;
        world.addRigidBody(b, group, MaskFor(group));
        d.inWorld = true;
    }

    // The centre of a body's only collider, in the body's frame (scaled with it).
    static glm::vec3 SingleOffset(const Collider& c) { return c.center() * c.transform().lossyScale(); }

    // Moves the Bullet body to a new offset, keeping its object where it is.
    static void MoveShapeOffset(BodyData& d, const glm::vec3& offset) {
        if (offset == d.shapeOffset) return;
        btRigidBody* b = d.body.get();
        const btTransform& t = b->getWorldTransform();
        // Position and rotation are read with the old offset and written back with the new one.
        // Setting shapeOffset any earlier would shift the object by the difference.
        const glm::vec3 p = ObjectPosition(d, t);
        const glm::quat q = ToGlm(t.getRotation());
        d.shapeOffset = offset;
        b->setWorldTransform(BodyPose(d, p, q));
        // The interpolation pose moves along, so the shift does not look like motion to Bullet.
        b->setInterpolationWorldTransform(b->getWorldTransform());
    }

    // Follows scale changes of the colliders and moves of colliders on child objects.
    void UpdateBodyGeometry(Rigidbody& rb) {
        // Shapes are rescaled in place, and the body stays in the world. A single shape may need a
        // new offset, since its centre scales with it; in a compound the child poses are refreshed
        // instead.
        BodyData& d = rb.data();
        bool scaled = false, moved = false;
        for (Collider* c : d.attached) {
            const bool s = ApplyScale(*c);
            scaled = s || scaled;
            if (s && !d.compound) MoveShapeOffset(d, SingleOffset(*c));
            if (d.compound && c->gameObject() != rb.gameObject()) {
                // Taken relative to the body, so a body that merely moves does not cause its
                // children to be placed again.
                uint64_t s = ChainStampUpTo(c->transform(), &rb.transform());
                if (s != c->data().stamp) {
                    c->data().stamp = s;
                    moved = true;
                }
            }
        }
        // One change refreshes all child poses, as a scale change can shift several of them. The
        // false argument puts off the bounding box, which is then computed once after the loop.
        if (d.compound && (scaled || moved)) {
            for (int i = 0; i < static_cast<int>(d.attached.size()); ++i)
                d.compound->updateChildTransform(i, ChildPose(rb, *d.attached[static_cast<size_t>(i)]), false);
            d.compound->recalculateLocalAabb();
        }
        if (scaled) rb.ApplySettings(dt, gravity);  // new inertia
        if (scaled || moved) world.updateSingleAabb(d.body.get());
    }

    // Makes the collider's own Bullet object on first use and reuses it later. Resolve passes a
    // body just for triggers, so a solid collider placed here is static and has none to follow.
    void PlaceStandalone(Collider& c, Rigidbody* follows) {
        ColliderData& cd = c.data();
        if (!cd.object) {
            cd.object = std::make_unique<btCollisionObject>();
            cd.object->setUserIndex(kColliderObject);
            cd.object->setUserPointer(&c);
        }
        btCollisionObject* o = cd.object.get();
        o->setCollisionShape(cd.shape.get());
        // Followers are flagged static too: the solver does not move them, PushTransforms does.
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        o->setFriction(c.material().friction);
        o->setRestitution(c.material().bounciness);
        o->setRollingFriction(c.material().rollingFriction);
        o->setWorldTransform(StandalonePose(c));
        // Bullet skips a pair when both objects are inactive. A following trigger is kept awake so
        // that it is still tested against sleeping or static objects, while a fixed collider can
        // sleep.
        o->forceActivationState(follows ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        // The stamp matches the pose just written, so the next push skips this collider until its
        // transform changes.
        cd.stamp = ChainStamp(c.transform());
        cd.follows = follows;
        if (follows) follows->data().followers.push_back(&c);
        int group = !c.isTrigger() ? kStatic : follows ? kBodyTrigger : kStaticTrigger;
        world.addCollisionObject(o, group, MaskFor(group));
        cd.objectInWorld = true;
        cd.standaloneIndex = static_cast<int>(standalone.size());
        standalone.push_back(&c);
    }

    // Takes a registered collider out of the world (its body's shape or its own object).
    void Detach(Collider& c) {
        // Undoes whichever placement the collider has and leaves it in the colliders list with its
        // index and shape. Losing an owned collider rebuilds the body at once, so the body no
        // longer uses the shape when this returns.
        ColliderData& cd = c.data();
        if (Rigidbody* rb = cd.owner) {
            cd.owner = nullptr;
            EraseValue(rb->data().attached, &c);
            RebuildBodyShape(*rb);
        }
        if (cd.objectInWorld) {
            world.removeCollisionObject(cd.object.get());
            cd.objectInWorld = false;
            // Fills the gap with the last element: taking A out of [A, B, C] leaves [C, B] with C
            // at index 0. The collider's own index is cleared afterwards, which also covers the
            // case that it was the last one.
            Collider* last = standalone.back();
            standalone[static_cast<size_t>(cd.standaloneIndex)] = last;
            last->data().standaloneIndex = cd.standaloneIndex;
            standalone.pop_back();
            cd.standaloneIndex = -1;
        }
        if (Rigidbody* rb = cd.follows) {
            cd.follows = nullptr;
            EraseValue(rb->data().followers, &c);
        }
    }

    // Puts a registered, detached collider into the world where it belongs.
    void Resolve(Collider& c) {
        // Expects a collider with neither owner nor object in the world; otherwise it would end up
        // in the lists twice. A solid collider below a body joins its shape, a trigger below a
        // body follows it, and one without a body stands alone.
        Rigidbody* rb = FindBody(c);
        if (rb && !c.isTrigger()) {
            c.data().owner = rb;
            rb->data().attached.push_back(&c);
            RebuildBodyShape(*rb);
        } else {
            PlaceStandalone(c, rb);
        }
    }

    // Brings game-side changes into Bullet. An unchanged stamp means the pose still stands, so a
    // resting object costs one walk up its parents and no Bullet update.
    void PushTransforms() {
        for (Rigidbody* rb : bodies) {
            BodyData& d = rb->data();
            btRigidBody* b = d.body.get();
            const Transform& t = rb->transform();
            uint64_t stamp = ChainStamp(t);
            if (stamp != d.stamp) {
                // Moved by game code: teleport, keeping the velocity.
                d.stamp = stamp;
                d.lastPosition = t.position();
                d.lastRotation = t.rotation();
                btTransform pose = BodyPose(d, d.lastPosition, d.lastRotation);
                b->setWorldTransform(pose);
                b->setInterpolationWorldTransform(pose);
                UpdateBodyGeometry(*rb);
                // The world does not refresh the boxes of sleeping objects by itself, so a
                // teleported body would otherwise keep its old box and miss pairs and rays.
                world.updateSingleAabb(b);
            } else if (d.compound) {
                // A collider moved on a child object leaves the body's own stamp as it was, so
                // compounds are checked even when the body has not moved.
                UpdateBodyGeometry(*rb);
            }
            // Stored for every body at each push, moved or not.
            d.preStepVelocity = ToGlm(b->getLinearVelocity());
        }
        for (Collider* c : standalone) {
            ColliderData& cd = c->data();
            uint64_t stamp = ChainStamp(c->transform());
            if (stamp == cd.stamp) continue;
            cd.stamp = stamp;
            ApplyScale(*c);
            cd.object->setWorldTransform(StandalonePose(*c));
            world.updateSingleAabb(cd.object.get());
        }
    }

    // Writes simulated poses back to the game objects. Kinematic bodies are left out, since their
    // transforms are the input and not the result. A body whose pose is exactly the last one is
    // skipped, so its transform is not touched.
    void PullTransforms() {
        for (Rigidbody* rb : bodies) {
            BodyData& d = rb->data();
            if (rb->isKinematic()) continue;
            const btTransform& t = d.body->getWorldTransform();
            glm::vec3 p = ObjectPosition(d, t);
            glm::quat q = ToGlm(t.getRotation());
            if (p == d.lastPosition && q == d.lastRotation) continue;
            rb->WriteTransform(p, q);
        }
    }

    // Length of the part of the ray that can hit anything: no further than
    // where it leaves the box around every object. Keeps an unlimited ray
    // finite without losing precision.
    float ReachableLength(const glm::vec3& o, const glm::vec3& dir, float maxDistance) const {
        btVector3 mn, mx;
        broadphase.getBroadphaseAabb(mn, mx);
        // The margin of 1 unit keeps surfaces on the edge of the box within the segment.
        glm::vec3 lo = ToGlm(mn) - glm::vec3(1.0f), hi = ToGlm(mx) + glm::vec3(1.0f);
        float tEnter = 0.0f, tExit = maxDistance;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to this pair of planes never crosses them. It misses altogether if it
            // starts outside them; otherwise the axis sets no limit, and dividing by almost zero
            // is avoided.
            if (std::abs(dir[i]) < 1e-12f) {
                if (o[i] < lo[i] || o[i] > hi[i]) return 0.0f;
                continue;
            }
            float t1 = (lo[i] - o[i]) / dir[i], t2 = (hi[i] - o[i]) / dir[i];
            if (t1 > t2) std::swap(t1, t2);
            // Narrows the stretch inside the box axis by axis. With x from -11 to 11, a ray from x
            // = 0 along +x gets t1 = -11 and t2 = 11, so an infinite maxDistance becomes 11.
            tEnter = std::max(tEnter, t1);
            tExit = std::min(tExit, t2);
        }
        // The length runs from the origin to the exit point, not from the entry point. A box
        // entirely behind the ray has a negative exit, which is below tEnter, and gives 0.
        return tExit >= tEnter ? tExit : 0.0f;
    }

    // Casts and returns the segment length used (0 when nothing can be hit).
    float Cast(const glm::vec3& origin, glm::vec3& dir, float maxDistance, RayCollector& cb) {
        // Normalises dir in place, and callers pass the same vector on to ToHit, where distances
        // along it are then in world units.
        float len = glm::length(dir);
        // The negated comparisons also turn away NaN, for which a plain test would be false.
        if (!(len > 1e-12f) || !(maxDistance > 0.0f) || !std::isfinite(len)) return 0.0f;
        dir /= len;
        // Outside callbacks a ray sees objects that were moved since the last step. During
        // dispatch a push would overwrite preStepVelocity with velocities from after the step,
        // which later callbacks would then read.
        if (!dispatching) PushTransforms();
        float length = ReachableLength(origin, dir, maxDistance);
        if (!(length > 0.0f)) return 0.0f;
        btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
        if (!(cb.anyHit && HitsFixedCollider(from, to, cb))) world.rayTest(from, to, cb);
        return length;
    }

    // Whether the ray hits a collider that stays put, tried one by one. Such colliders are few,
    // and a long ray that hits anything mostly ends on one (a far wall), so a ray asked only
    // whether it hits seldom needs the walk through every moving body's box. Each is tried as
    // the world's own ray test tries it.
    bool HitsFixedCollider(const btVector3& from, const btVector3& to, RayCollector& cb) const {
        const btTransform rayFrom(btQuaternion::getIdentity(), from), rayTo(btQuaternion::getIdentity(), to);
        for (const Collider* c : standalone) {
            const ColliderData& cd = c->data();
            // Colliders that follow a body are left to the world's ray test, which runs if no
            // fixed collider is hit.
            if (cd.follows) continue;
            btCollisionObject* o = cd.object.get();
            btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            if (!proxy || !cb.needsCollision(proxy)) continue;
            btScalar along = 1;
            btVector3 normal;
            // A cheap test against the broadphase box first, over the whole segment (along starts
            // at 1), before the exact shape is tried.
            if (!btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, along, normal)) continue;
            btCollisionWorld::rayTestSingle(rayFrom, rayTo, o, o->getCollisionShape(), o->getWorldTransform(), cb);
            if (cb.hasHit()) return true;
        }
        return false;
    }

    // Turns a stored hit into game terms. A fraction of 0.25 on a segment of 40 is a distance of
    // 10 from the origin. Returns false, leaving out untouched, when the Bullet object leads to no
    // collider.
    static bool ToHit(const RayCollector::Found& f, const glm::vec3& origin, const glm::vec3& dir, float length,
                      RaycastHit& out) {
        Collider* c = ColliderOf(f.object, f.child);
        if (!c) return false;
        out.distance = f.fraction * length;
        out.point = origin + dir * out.distance;
        glm::vec3 n = ToGlm(f.normal);
        out.normal = glm::length(n) > 1e-12f ? glm::normalize(n) : n;
        out.collider = c;
        out.gameObject = c->gameObject();
        out.rigidbody = c->attachedRigidbody();
        return true;
    }
};

// ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world: leave them holding nothing of it.
    for (Collider* c : impl_->standalone) impl_->world.removeCollisionObject(c->data().object.get());
    for (Rigidbody* rb : impl_->bodies)
        if (rb->data().inWorld) impl_->world.removeRigidBody(rb->data().body.get());
    // Each Bullet object was taken out of the world above, so it can be freed here without the
    // world still pointing at it.
    for (Collider* c : impl_->colliders) {
        ColliderData& cd = c->data();
        cd.world = nullptr;
        cd.owner = cd.follows = nullptr;
        cd.objectInWorld = false;
        cd.index = cd.standaloneIndex = -1;
        cd.object.reset();
    }
    for (Rigidbody* rb : impl_->bodies) {
        BodyData& d = rb->data();
        // Velocities are read while the Bullet body exists and set again once it is gone, so the
        // component keeps them and a later AddBody can pass them to a new body.
        glm::vec3 v = rb->velocity(), w = rb->angularVelocity();
        d.world = nullptr;
        d.inWorld = false;
        d.index = -1;
        // The body goes before the compound it may be using as its shape.
        d.body.reset();
        d.compound.reset();
        d.shapeOffset = glm::vec3(0.0f);
        d.attached.clear();
        d.followers.clear();
        rb->SetVelocity(v);
        rb->SetAngularVelocity(w);
    }
}

// Null when no engine is current or the engine has no physics world.
PhysicsWorld* PhysicsWorld::TryGet() {
    Engine* e = Engine::Current();
    return e ? e->Service<PhysicsWorld>() : nullptr;
}

// For callers that know a physics world exists: the result is dereferenced unchecked, so where it
// may be absent TryGet is the one to use.
PhysicsWorld& PhysicsWorld::Get() { return *Engine::Get().Service<PhysicsWorld>(); }

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

// A copy is kept beside Bullet's own value because rebuilds and step length changes hand it to
// ApplySettings.
void PhysicsWorld::SetGravity(const glm::vec3& g) {
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
}

float PhysicsWorld::fixedDelta() const { return impl_->dt; }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::collisionObjectCount() const { return impl_->world.getNumCollisionObjects(); }
uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

namespace {

// "Level/Floor@(0.0000,-0.5000,0.0000)(...)" : what places an object in the canonical order.
// "Level/Floor/": the names from the root down.
std::string PathOf(const Transform& t) {
    // Names are put in front while walking up, so the root ends up first.
    std::string path;
    for (const Transform* p = &t; p; p = p->parent()) path.insert(0, p->gameObject()->name + "/");
    return path;
}

// An unrotated, unscaled object at (0, -0.5, 0) gives
// "Level/Floor/@0.0000,-0.5000,0.0000|1.0000,0.0000,0.0000,0.0000|1.0000,1.0000,1.0000", with w
// first in the rotation. Objects whose names and rounded poses agree get equal keys.
std::string OrderKey(const Transform& t) {
    const std::string path = PathOf(t);
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    const glm::vec3 s = t.lossyScale();
    char pose[256];
    std::snprintf(pose, sizeof pose, "@%.4f,%.4f,%.4f|%.4f,%.4f,%.4f,%.4f|%.4f,%.4f,%.4f", pos.x, pos.y, pos.z, rot.w,
                  rot.x, rot.y, rot.z, s.x, s.y, s.z);
    return path + pose;
}

}  // namespace

// Makes the order of objects inside Bullet depend on names and poses and not on the history of
// adding and removing. Everything is taken out, the broadphase, solver and contact records are
// reset, and the objects go back in sorted by key. The bodies list keeps its order, so the index
// of each body stays valid.
void PhysicsWorld::Reorder() {
    Impl& m = *impl_;
    if (m.dispatching) return;
    // Poses have to be current first, since the keys are made from the transforms and the fresh
    // objects below copy their pose from the old ones.
    m.PushTransforms();
    struct Entry {
        std::string key;
        Rigidbody* body;
        Collider* collider;
    };
    std::vector<Entry> entries;
    // The prefixes "b" and "c" sort all bodies ahead of all standalone colliders.
    for (Rigidbody* rb : m.bodies)
        if (rb->data().inWorld) entries.push_back({"b" + OrderKey(rb->transform()), rb, nullptr});
    for (Collider* c : m.standalone) entries.push_back({"c" + OrderKey(c->transform()), nullptr, c});
    for (const Entry& e : entries) {
        if (e.body) m.world.removeRigidBody(e.body->data().body.get());
        else m.world.removeCollisionObject(e.collider->data().object.get());
    }
    m.broadphase.resetPool(&m.dispatcher);  // empty now: its tree and ids start again
    m.solver.reset();
    m.contacts.Reset();
    // A stable sort leaves entries with equal keys in the order of the lists they came from.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    m.standalone.clear();
    for (const Entry& e : entries) {
        if (e.body) {
            const int group = e.body->isKinematic() ? kKinematic : kDynamic;
            m.world.addRigidBody(e.body->data().body.get(), group, MaskFor(group));
        } else {
            Collider& c = *e.collider;
            ColliderData& cd = c.data();
            // A fresh Bullet object: nothing of its earlier steps (island, solver, contact
            // caches) carries over.
            {
                // This reference ends when cd.object is replaced, so everything is copied before
                // that. The old object has already left the world and can be freed.
                const btCollisionObject& old = *cd.object;
                auto fresh = std::make_unique<btCollisionObject>();
                fresh->setUserIndex(old.getUserIndex());
                fresh->setUserPointer(old.getUserPointer());
                fresh->setCollisionShape(const_cast<btCollisionShape*>(old.getCollisionShape()));
                fresh->setCollisionFlags(old.getCollisionFlags());
                fresh->setFriction(old.getFriction());
                fresh->setRestitution(old.getRestitution());
                fresh->setRollingFriction(old.getRollingFriction());
                fresh->setWorldTransform(old.getWorldTransform());
                fresh->forceActivationState(cd.follows ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
                cd.object = std::move(fresh);
            }
            // Has to choose the same group as PlaceStandalone, or a collider would meet other
            // things after a Reorder than before.
            const int group = !c.isTrigger() ? kStatic : cd.follows ? kBodyTrigger : kStaticTrigger;
            m.world.addCollisionObject(cd.object.get(), group, MaskFor(group));
            cd.standaloneIndex = static_cast<int>(m.standalone.size());
            m.standalone.push_back(&c);
        }
    }
}

namespace {

// A body is named by its own object and not by one of its colliders, so a body without colliders
// still has a name.
std::string NameOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) return PathOf(static_cast<Rigidbody*>(o->getUserPointer())->transform());
    const Collider* c = ColliderOf(o, -1);
    return c ? PathOf(c->transform()) : "?";
}

// %a prints the floats in hexadecimal without rounding, so two dumps agree in a number just when
// the values do.
void AppendVec(std::string& out, const btVector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, " %a,%a,%a", v.x(), v.y(), v.z());
    out += buf;
}

}  // namespace

// Writes Bullet's state as text, so that two runs can be compared line by line. Lines starting
// with o are collision objects, m contact manifolds and p broadphase pairs, each in Bullet's own
// order, because that order is part of what is compared.
std::string PhysicsWorld::DebugState() const {
    const btCollisionObjectArray& objects = impl_->world.getCollisionObjectArray();
    std::string out;
    char buf[96];
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        std::snprintf(buf, sizeof buf, "o%d %s a%d d%a f%x", i, NameOf(o).c_str(), o->getActivationState(),
                      o->getDeactivationTime(), o->getCollisionFlags());
        out += buf;
        const btTransform& t = o->getWorldTransform();
        AppendVec(out, t.getOrigin());
        const btQuaternion q = t.getRotation();
        std::snprintf(buf, sizeof buf, " %a,%a,%a,%a", q.x(), q.y(), q.z(), q.w());
        out += buf;
        std::snprintf(buf, sizeof buf, " fr%a,%a,%a", o->getFriction(), o->getRestitution(), o->getRollingFriction());
        out += buf;
        if (const btCollisionShape* sh = o->getCollisionShape()) {
            std::snprintf(buf, sizeof buf, " sh%d m%a", sh->getShapeType(), sh->getMargin());
            out += buf;
            AppendVec(out, sh->getLocalScaling());
            if (sh->getShapeType() == CYLINDER_SHAPE_PROXYTYPE)
                AppendVec(out, static_cast<const btCylinderShape*>(sh)->getHalfExtentsWithMargin());
            btVector3 mn, mx;
            // Computed from the shape and pose at this moment, not read from the box stored in the
            // broadphase.
            sh->getAabb(o->getWorldTransform(), mn, mx);
            AppendVec(out, mn);
            AppendVec(out, mx);
        }
        std::snprintf(buf, sizeof buf, " ct%a,%a af", o->getContactStiffness(), o->getContactDamping());
        out += buf;
        AppendVec(out, o->getAnisotropicFriction());
        // Null for the plain collision objects of standalone colliders, which have no velocities
        // or mass to print.
        if (const btRigidBody* b = btRigidBody::upcast(o)) {
            AppendVec(out, b->getLinearVelocity());
            AppendVec(out, b->getAngularVelocity());
            out += " F";
            AppendVec(out, b->getTotalForce());
            AppendVec(out, b->getTotalTorque());
            out += " M";
            std::snprintf(buf, sizeof buf, " %a %a %a fl%x", b->getInvMass(), b->getLinearDamping(), b->getAngularDamping(),
                          b->getFlags());
            out += buf;
            AppendVec(out, b->getInvInertiaDiagLocal());
            AppendVec(out, b->getLinearFactor());
            AppendVec(out, b->getAngularFactor());
            AppendVec(out, b->getGravity());
            const btMatrix3x3& I = b->getInvInertiaTensorWorld();
            for (int r = 0; r < 3; ++r) AppendVec(out, I[r]);
            out += " I";
            AppendVec(out, b->getInterpolationWorldTransform().getOrigin());
            AppendVec(out, b->getInterpolationLinearVelocity());
            std::snprintf(buf, sizeof buf, " h%a c%a,%a", b->getHitFraction(), b->getCcdMotionThreshold(),
                          b->getCcdSweptSphereRadius());
            out += buf;
        }
        out += '\n';
    }
    btCollisionDispatcher& d = impl_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        std::snprintf(buf, sizeof buf, "m%d %d ", i, m->getNumContacts());
        out += buf + NameOf(m->getBody0()) + " " + NameOf(m->getBody1());
        // The numbers after # are places in the world's object array, so #3,7 refers to the lines
        // o3 and o7 above.
        std::snprintf(buf, sizeof buf, " #%d,%d th%a,%a c%d,%d", m->getBody0()->getWorldArrayIndex(),
                      m->getBody1()->getWorldArrayIndex(), m->getContactBreakingThreshold(),
                      m->getContactProcessingThreshold(), m->m_companionIdA, m->m_companionIdB);
        out += buf;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            AppendVec(out, p.m_positionWorldOnB);
            // The impulses belong to the state too, as Bullet can start the next solve from those
            // of the last step.
            std::snprintf(buf, sizeof buf, " %a/%d %a,%a fl%d", p.m_appliedImpulse, p.m_lifeTime, p.m_appliedImpulseLateral1,
                          p.m_appliedImpulseLateral2, p.m_contactPointFlags);
            out += buf;
            AppendVec(out, p.m_lateralFrictionDir1);
            AppendVec(out, p.m_lateralFrictionDir2);
            AppendVec(out, p.m_normalWorldOnB);
            AppendVec(out, p.m_positionWorldOnA);
            std::snprintf(buf, sizeof buf, " d%a cf%a,%a,%a,%a i%d,%d,%d,%d e%a,%a", p.m_distance1, p.m_combinedFriction,
                          p.m_combinedRestitution, p.m_combinedRollingFriction, p.m_combinedSpinningFriction, p.m_partId0,
                          p.m_partId1, p.m_index0, p.m_index1, p.m_contactERP, p.m_contactCFM);
            out += buf;
            AppendVec(out, p.m_localPointA);
            AppendVec(out, p.m_localPointB);
        }
        out += '\n';
    }
    btOverlappingPairCache* cache = impl_->broadphase.getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& p = pairs[i];
        auto* a = static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject);
        // alg is 1 once a collision algorithm exists for the pair, and 0 for a pair that has none
        // yet.
        std::snprintf(buf, sizeof buf, "p%d #%d,%d u%d,%d alg%d\n", i, a->getWorldArrayIndex(), b->getWorldArrayIndex(),
                      p.m_pProxy0->getUid(), p.m_pProxy1->getUid(), p.m_algorithm ? 1 : 0);
        out += buf;
    }
    return out;
}

// A manifold can exist while its two objects are merely close, so those without contact points are
// not counted. bodyPairs counts the pairs in which both sides are dynamic; triggers are flagged
// static and add to pairs alone.
PhysicsWorld::TouchCount PhysicsWorld::touching() const {
    TouchCount n;
    btCollisionDispatcher& d = impl_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        ++n.pairs;
        if (!m->getBody0()->isStaticOrKinematicObject() && !m->getBody1()->isStaticOrKinematicObject()) ++n.bodyPairs;
    }
    return n;
}

void PhysicsWorld::FixedStep(Engine&, float dt) { Step(dt); }

// The order is fixed: push, observer, simulate, pull, scan, dispatch. Callbacks run last so that
// they see the new transforms and a contact list that is already complete.
void PhysicsWorld::Step(float dt) {
    Impl& m = *impl_;
    // Written this way round, the test refuses NaN as well as zero and negative lengths.
    if (!(dt > 0.0f) || m.dispatching) return;  // no step from inside a callback
    if (dt != m.dt) {
        m.dt = dt;  // drag is converted per step length
        for (Rigidbody* rb : m.bodies) rb->ApplySettings(dt, m.gravity);
    }
    m.PushTransforms();
    if (m.beforeStep) m.beforeStep();
    // With 0 substeps Bullet advances once by exactly dt, without saving up time or interpolating.
    m.world.stepSimulation(dt, 0);
    ++m.steps;
    m.PullTransforms();
    m.contacts.Scan(m.dispatcher, static_cast<uint32_t>(m.steps));
    m.dispatching = true;
    m.contacts.Dispatch();
    m.dispatching = false;
}

void PhysicsWorld::SetBeforeStepObserver(std::function<void()> observer) { impl_->beforeStep = std::move(observer); }

// For game code that wants its moves in Bullet before the next step or ray cast brings them over.
void PhysicsWorld::SyncTransforms() { impl_->PushTransforms(); }

// Without a hit to fill in, the cast may stop at the first thing it meets, which costs less than
// finding the nearest. hit is written only when the function returns true.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                           bool hitTriggers) {
    RayCollector cb;
    cb.hitTriggers = hitTriggers;
    cb.anyHit = hit == nullptr;
    glm::vec3 dir = direction;
    float length = impl_->Cast(origin, dir, maxDistance, cb);
    if (length <= 0.0f || !cb.hasHit()) return false;
    RaycastHit h;
    if (!Impl::ToHit(cb.closest, origin, dir, length, h)) return false;
    if (hit) *hit = h;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, bool hitTriggers) {
    RayCollector cb;
    cb.hitTriggers = hitTriggers;
    cb.collectAll = true;
    glm::vec3 dir = direction;
    std::vector<RaycastHit> hits;
    float length = impl_->Cast(origin, dir, maxDistance, cb);
    if (length <= 0.0f) return hits;
    for (const auto& f : cb.all) {
        RaycastHit h;
        if (Impl::ToHit(f, origin, dir, length, h)) hits.push_back(h);
    }
    // Sorted nearest first, so the duplicate filter below keeps the nearest hit of each collider
    // and the result stays in order of distance.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // One hit per collider (a mesh can be crossed several times): the nearest.
    std::vector<RaycastHit> unique;
    for (const RaycastHit& h : hits)
        if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit& u) { return u.collider == h.collider; }))
            unique.push_back(h);
    return unique;
}

// The pair is stored even if a collider is not in the world yet; the filter then applies as soon
// as it is added. Pairs last until they are switched off or ForgetCollider drops them.
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    if (ignore) impl_->ignores.insert(OrderedPair(&a, &b));
    else impl_->ignores.erase(OrderedPair(&a, &b));
    // New proxies make the broadphase ask the filter again.
    for (Collider* c : {&a, &b}) {
        ColliderData& cd = c->data();
        if (cd.world != this) continue;
        // An attached collider has no proxy of its own, so the whole body's is renewed.
        if (cd.owner && cd.owner->data().inWorld) impl_->world.refreshBroadphaseProxy(cd.owner->data().body.get());
        else if (cd.objectInWorld) impl_->world.refreshBroadphaseProxy(cd.object.get());
    }
}

bool PhysicsWorld::IsCollisionIgnored(const Collider& a, const Collider& b) const {
    return impl_->ignores.count(OrderedPair(&a, &b)) > 0;
}

// The set holds bare addresses. If a destroyed collider's pairs stayed behind, a new collider at
// the same address would inherit them.
void PhysicsWorld::ForgetCollider(const Collider& c) {
    std::erase_if(impl_->ignores, [&](const auto& p) { return p.first == &c || p.second == &c; });
}

void PhysicsWorld::UpdateAabb(Rigidbody& rb) {
    if (rb.data().inWorld && rb.data().world == this) impl_->world.updateSingleAabb(rb.data().body.get());
}

// Registers the body, places it at its object's pose and takes over the colliders it now carries.
// Calling it again for a registered body does nothing.
void PhysicsWorld::AddBody(Rigidbody& rb) {
    Impl& m = *impl_;
    BodyData& d = rb.data();
    if (d.index >= 0) return;
    d.world = this;
    d.index = static_cast<int>(m.bodies.size());
    m.bodies.push_back(&rb);
    // RemoveBody keeps the Bullet body, so one that comes back still has its velocity. A new one
    // takes over the velocity the component held, read before the body exists.
    if (!d.body) {
        glm::vec3 v = rb.velocity(), w = rb.angularVelocity();
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, &m.emptyShape);
        d.body = std::make_unique<btRigidBody>(info);
        d.body->setUserIndex(kBodyObject);
        d.body->setUserPointer(&rb);
        d.body->setLinearVelocity(ToBt(v));
        d.body->setAngularVelocity(ToBt(w));
    }
    const Transform& t = rb.transform();
    d.lastPosition = t.position();
    d.lastRotation = t.rotation();
    d.stamp = ChainStamp(t);
    btTransform pose = BodyPose(d, d.lastPosition, d.lastRotation);
    d.body->setWorldTransform(pose);
    d.body->setInterpolationWorldTransform(pose);
    // Forces gathered before the body was registered must not act on its first step.
    d.body->clearForces();
    // Colliders already in the world below this body now move with it.
    std::vector<Collider*> below;
    rb.gameObject()->GetComponentsInChildren<Collider>(below);
    for (Collider* c : below) {
        ColliderData& cd = c->data();
        if (cd.world != this || cd.index < 0 || cd.owner == &rb || cd.follows == &rb) continue;
        // A collider below a nearer body belongs to that one, so it is left where it is.
        if (m.FindBody(*c) != &rb) continue;
        m.Detach(*c);
        if (c->isTrigger()) {
            m.PlaceStandalone(*c, &rb);
        } else {
            cd.owner = &rb;
            // Attached directly and not through Resolve, so the shape is built once after the loop
            // and not once per collider.
            d.attached.push_back(c);
        }
    }
    m.RebuildBodyShape(rb);
}

// Takes the body out first and then finds a new place for its colliders. By then index and world
// are cleared, so FindBody passes over this body and looks further up.
void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    Impl& m = *impl_;
    BodyData& d = rb.data();
    if (d.index < 0 || d.world != this) return;
    if (d.inWorld) {
        m.world.removeRigidBody(d.body.get());
        d.inWorld = false;
    }
    Rigidbody* last = m.bodies.back();
    m.bodies[static_cast<size_t>(d.index)] = last;
    last->data().index = d.index;
    m.bodies.pop_back();
    d.index = -1;
    d.world = nullptr;
    // The colliders' shapes may go away before the body does.
    d.body->setCollisionShape(&m.emptyShape);
    d.compound.reset();
    // Reset without moving the Bullet body, because AddBody sets the pose again anyway.
    d.shapeOffset = glm::vec3(0.0f);
    // The lists are moved to locals because Detach erases from the body's own followers list,
    // which would upset a loop running over it.
    auto attached = std::move(d.attached);
    auto followers = std::move(d.followers);
    d.attached.clear();
    d.followers.clear();
    // Colliders that stay become static, or part of a body further up.
    for (Collider* c : attached) {
        c->data().owner = nullptr;
        if (!Impl::Leaving(*c)) m.Resolve(*c);
    }
    for (Collider* c : followers) {
        // Followers still have an object in the world and must be detached first. Attached
        // colliders were just part of the shape, so clearing their owner is enough.
        m.Detach(*c);
        if (!Impl::Leaving(*c)) m.Resolve(*c);
    }
}

// Adding the body again also picks its collision group afresh, which is what a change between
// kinematic and dynamic needs.
void PhysicsWorld::RefreshBody(Rigidbody& rb) {
    if (rb.data().index >= 0 && rb.data().world == this) impl_->RebuildBodyShape(rb);
}

// Gives the collider a new id at each registration, so one that is removed and added again does
// not keep its old id.
void PhysicsWorld::AddCollider(Collider& c) {
    Impl& m = *impl_;
    ColliderData& cd = c.data();
    if (cd.index >= 0) return;
    cd.world = this;
    cd.id = m.nextId++;
    cd.index = static_cast<int>(m.colliders.size());
    m.colliders.push_back(&c);
    // RemoveCollider keeps the shape, so a returning collider needs just its scale checked.
    if (!cd.shape) m.BuildShapeFor(c);
    else m.ApplyScale(c);
    m.Resolve(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    Impl& m = *impl_;
    ColliderData& cd = c.data();
    if (cd.index < 0 || cd.world != this) return;
    // Comes before the list entry goes, so that the body or the world stops using the collider
    // while it is still registered.
    m.Detach(c);
    Collider* last = m.colliders.back();
    m.colliders[static_cast<size_t>(cd.index)] = last;
    last->data().index = cd.index;
    m.colliders.pop_back();
    // Cleared after the swap, which wrote an index into the last element, possibly this same
    // collider.
    cd.index = -1;
    cd.world = nullptr;
}

// Rebuilds the shape and places the collider anew, keeping its id and its slot in the list.
void PhysicsWorld::ReshapeCollider(Collider& c) {
    Impl& m = *impl_;
    ColliderData& cd = c.data();
    if (cd.index < 0 || cd.world != this) return;
    // Has to come before the resets: afterwards nothing in the world uses the old shape, so it can
    // be freed.
    m.Detach(c);
    cd.shape.reset();
    cd.baseShape.reset();
    cd.triangles.reset();
    cd.keepAlive.reset();
    m.BuildShapeFor(c);
    m.Resolve(c);
}

}  // namespace eng
