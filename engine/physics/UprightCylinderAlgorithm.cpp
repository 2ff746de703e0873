#include "engine/physics/UprightCylinderAlgorithm.h"

#include <algorithm>
#include <cmath>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btPoolAllocator.h>
#include <new>

namespace eng::physics_detail {

namespace {

// A world up axis this close to +Y or -Y (sine of the tilt) counts as upright: the contact
// moves by less than a half-height times this, far below GJK's own tolerance.
constexpr btScalar kTiltTolerance = btScalar(1e-4);

bool Upright(const btCylinderShape& s, const btTransform& t) {
    if (s.getUpAxis() != 1) return false;
    const btVector3 up = t.getBasis().getColumn(1);
    return up.x() * up.x() + up.z() * up.z() <= kTiltTolerance * kTiltTolerance;
}

bool Circular(const btVector3& halfExtents) {
    return std::abs(halfExtents.x() - halfExtents.z()) <= btScalar(1e-6) * halfExtents.x();
}

// Two upright round cylinders as circles across and bands in height.
struct UprightPair {
    btVector3 coreA, coreB;  // half-extents without the margins
    btScalar marginA, marginB;
    btVector3 pa, pb;        // centres
    btScalar dx, dz, d;      // from b's axis to a's, across
};

std::optional<UprightPair> AsUprightPair(const btCylinderShape& a, const btTransform& ta, const btCylinderShape& b,
                                         const btTransform& tb) {
    if (!Upright(a, ta) || !Upright(b, tb)) return std::nullopt;
    UprightPair p{a.getHalfExtentsWithoutMargin(), b.getHalfExtentsWithoutMargin(), a.getMargin(), b.getMargin(),
                  ta.getOrigin(), tb.getOrigin(), 0, 0, 0};
    if (!Circular(p.coreA) || !Circular(p.coreB)) return std::nullopt;
    p.dx = p.pa.x() - p.pb.x();
    p.dz = p.pa.z() - p.pb.z();
    p.d = std::sqrt(p.dx * p.dx + p.dz * p.dz);
    return p;
}

// Whether a contact can turn the body: not when it is static, kinematic or has every turn locked.
bool CanTurn(const btCollisionObject& o) {
    if (o.isStaticOrKinematicObject()) return false;
    const btRigidBody* body = btRigidBody::upcast(&o);
    return !body || !body->getAngularFactor().fuzzyZero();
}

std::optional<UprightContact> SideContactOf(const UprightPair& p) {
    if (p.d <= btScalar(1e-6)) return std::nullopt;

    // The cores' shared band. Where it is empty the shapes meet at the margins' rounded rims or
    // face to face, and GJK's normal is not horizontal.
    const btScalar top = std::min(p.pa.y() + p.coreA.y(), p.pb.y() + p.coreB.y());
    const btScalar bottom = std::max(p.pa.y() - p.coreA.y(), p.pb.y() - p.coreB.y());
    const btScalar band = top - bottom;
    const btScalar ra = p.coreA.x() + p.marginA;
    const btScalar rb = p.coreB.x() + p.marginB;
    const btScalar sideDepth = ra + rb - p.d;
    // Overlapping deeper from the side than the band is high: the penetration solver may push
    // them apart vertically instead.
    if (band <= 0 || sideDepth >= band) return std::nullopt;

    const btVector3 n(p.dx / p.d, 0, p.dz / p.d);
    return UprightContact{
        n, btVector3(p.pb.x() + n.x() * rb, (top + bottom) * btScalar(0.5), p.pb.z() + n.z() * rb), -sideDepth};
}

std::optional<UprightContact> FaceContactOf(const UprightPair& p) {
    // The cores' flat discs must overlap across; then the nearest points of the cores lie one
    // above the other, anywhere in that overlap.
    const btScalar ra = p.coreA.x();
    const btScalar rb = p.coreB.x();
    if (p.d >= ra + rb) return std::nullopt;

    const btScalar gapAbove = (p.pa.y() - p.coreA.y()) - (p.pb.y() + p.coreB.y());  // a on b
    const btScalar gapBelow = (p.pb.y() - p.coreB.y()) - (p.pa.y() + p.coreA.y());  // a under b
    btScalar up, gap, faceY;
    if (gapAbove >= 0) {
        up = 1;
        gap = gapAbove;
        faceY = p.pb.y() + p.coreB.y() + p.marginB;
    } else if (gapBelow >= 0) {
        up = -1;
        gap = gapBelow;
        faceY = p.pb.y() - p.coreB.y() - p.marginB;
    } else {
        return std::nullopt;  // the cores overlap: a deep penetration, for EPA
    }

    // Middle of the discs' overlap along the line from b's axis toward a's.
    const btScalar ux = p.d > btScalar(1e-6) ? p.dx / p.d : 1;
    const btScalar uz = p.d > btScalar(1e-6) ? p.dz / p.d : 0;
    const btScalar s = (std::max(-rb, p.d - ra) + std::min(rb, p.d + ra)) * btScalar(0.5);
    return UprightContact{btVector3(0, up, 0), btVector3(p.pb.x() + ux * s, faceY, p.pb.z() + uz * s),
                          gap - p.marginA - p.marginB};
}

}  // namespace

std::optional<UprightContact> UprightSideContact(const btCylinderShape& a, const btTransform& ta,
                                                 const btCylinderShape& b, const btTransform& tb) {
    const std::optional<UprightPair> p = AsUprightPair(a, ta, b, tb);
    return p ? SideContactOf(*p) : std::nullopt;
}

std::optional<UprightContact> UprightFaceContact(const btCylinderShape& a, const btTransform& ta,
                                                 const btCylinderShape& b, const btTransform& tb) {
    const std::optional<UprightPair> p = AsUprightPair(a, ta, b, tb);
    return p ? FaceContactOf(*p) : std::nullopt;
}

UprightCylinderAlgorithm::CreateFunc::CreateFunc(btCollisionConfiguration& config)
    : fallback(config.getCollisionAlgorithmCreateFunc(CYLINDER_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE)),
      poolElementSize(config.getCollisionAlgorithmPool()->getElementSize()) {}

void UprightCylinderAlgorithm::CreateFunc::Register(btCollisionDispatcher& dispatcher) {
    dispatcher.registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE, this);
}

btCollisionAlgorithm* UprightCylinderAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // The dispatcher's pool holds Bullet's largest algorithm; its free takes memory from either.
    constexpr int size = sizeof(UprightCylinderAlgorithm);
    void* mem = size <= poolElementSize ? ci.m_dispatcher1->allocateCollisionAlgorithm(size) : btAlignedAlloc(size, 16);
    return new (mem) UprightCylinderAlgorithm(ci, body0, body1, *fallback);
}

UprightCylinderAlgorithm::UprightCylinderAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1,
                                                   btCollisionAlgorithmCreateFunc& fallback)
    : btActivatingCollisionAlgorithm(ci, body0, body1), fallbackFunc_(fallback), manifold_(ci.m_manifold) {}

UprightCylinderAlgorithm::~UprightCylinderAlgorithm() {
    if (fallback_) {
        fallback_->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(fallback_);
    }
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

btCollisionAlgorithm& UprightCylinderAlgorithm::Fallback(const btCollisionObjectWrapper* body0,
                                                         const btCollisionObjectWrapper* body1) {
    if (!fallback_) {
        btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 1);
        ci.m_manifold = manifold_;  // shared, so the points carry over when the pair changes kind
        fallback_ = fallbackFunc_.CreateCollisionAlgorithm(ci, body0, body1);
    }
    return *fallback_;
}

void UprightCylinderAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                                btManifoldResult* result) {
    if (!manifold_) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
    const auto* a = static_cast<const btCylinderShape*>(body0->getCollisionShape());
    const auto* b = static_cast<const btCylinderShape*>(body1->getCollisionShape());
    const btTransform& ta = body0->getWorldTransform();
    const btTransform& tb = body1->getWorldTransform();
    // The pair is read once; a face is tried where no side meets.
    const std::optional<UprightPair> pair = AsUprightPair(*a, ta, *b, tb);
    std::optional<UprightContact> contact;
    if (pair) contact = SideContactOf(*pair);
    if (pair && !contact && !CanTurn(*body0->getCollisionObject()) && !CanTurn(*body1->getCollisionObject()))
        contact = FaceContactOf(*pair);
    if (!contact) {
        Fallback(body0, body1).processCollision(body0, body1, info, result);
    } else {
        result->setPersistentManifold(manifold_);
        // What GJK reports, the manifold keeps only within its breaking threshold.
        if (contact->distance <= manifold_->getContactBreakingThreshold())
            result->addContactPoint(contact->normalOnB, contact->pointOnB, contact->distance);
    }
    if (ownManifold_) result->refreshContactPoints();
}

void UprightCylinderAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
}

}  // namespace eng::physics_detail
