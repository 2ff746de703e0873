#include "engine/physics/UprightCylinderAlgorithm.h"

#include <algorithm>
#include <cmath>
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

}  // namespace

std::optional<SideContact> UprightSideContact(const btCylinderShape& a, const btTransform& ta,
                                              const btCylinderShape& b, const btTransform& tb) {
    if (!Upright(a, ta) || !Upright(b, tb)) return std::nullopt;
    const btVector3 coreA = a.getHalfExtentsWithoutMargin();
    const btVector3 coreB = b.getHalfExtentsWithoutMargin();
    const auto circular = [](const btVector3& h) { return std::abs(h.x() - h.z()) <= btScalar(1e-6) * h.x(); };
    if (!circular(coreA) || !circular(coreB)) return std::nullopt;

    const btVector3& pa = ta.getOrigin();
    const btVector3& pb = tb.getOrigin();
    const btScalar dx = pa.x() - pb.x();
    const btScalar dz = pa.z() - pb.z();
    const btScalar d = std::sqrt(dx * dx + dz * dz);
    if (d <= btScalar(1e-6)) return std::nullopt;

    // The cores' shared band. Where it is empty the shapes meet at the margins' rounded rims or
    // face to face, and GJK's normal is not horizontal.
    const btScalar top = std::min(pa.y() + coreA.y(), pb.y() + coreB.y());
    const btScalar bottom = std::max(pa.y() - coreA.y(), pb.y() - coreB.y());
    const btScalar band = top - bottom;
    const btScalar ra = coreA.x() + a.getMargin();
    const btScalar rb = coreB.x() + b.getMargin();
    const btScalar sideDepth = ra + rb - d;
    // Overlapping deeper from the side than the band is high: the penetration solver may push
    // them apart vertically instead.
    if (band <= 0 || sideDepth >= band) return std::nullopt;

    const btVector3 n(dx / d, 0, dz / d);
    return SideContact{n, btVector3(pb.x() + n.x() * rb, (top + bottom) * btScalar(0.5), pb.z() + n.z() * rb),
                       -sideDepth};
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
    const std::optional<SideContact> side =
        UprightSideContact(*a, body0->getWorldTransform(), *b, body1->getWorldTransform());
    if (!side) {
        Fallback(body0, body1).processCollision(body0, body1, info, result);
    } else {
        result->setPersistentManifold(manifold_);
        // What GJK reports, the manifold keeps only within its breaking threshold.
        if (side->distance <= manifold_->getContactBreakingThreshold())
            result->addContactPoint(side->normalOnB, side->pointOnB, side->distance);
    }
    if (ownManifold_) result->refreshContactPoints();
}

void UprightCylinderAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
}

}  // namespace eng::physics_detail
