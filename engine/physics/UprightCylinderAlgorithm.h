#pragma once
// Contacts of two upright cylinders without GJK. Included only by engine/physics and its tests.
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>

#include <optional>

namespace eng::physics_detail {

// One contact of two upright Y-axis cylinders: the normal points from b toward a, the point lies
// on b's surface, and the distance is negative when they overlap. Margins are taken as GJK takes
// them: the rounded shape of the core and the margin.
struct UprightContact {
    btVector3 normalOnB;
    btVector3 pointOnB;
    btScalar distance;
};

// Side to side: two circles in overlapping height bands. The normal runs along the line between
// the centres and the point lies in the middle of the shared band. Nothing when GJK could answer
// otherwise: a cylinder tilted or lying along X or Z, a radius that differs between X and Z,
// centres on one vertical line, bands that meet only at the rounded rims or face to face (one
// standing on the other), or an overlap shallower from above than from the side.
std::optional<UprightContact> UprightSideContact(const btCylinderShape& a, const btTransform& ta,
                                                 const btCylinderShape& b, const btTransform& tb);

// Face to face: one standing on (or hanging under) the other, their flat faces overlapping across.
// The normal is vertical and the point lies in the middle of where the faces overlap. A flat face
// presses everywhere at once, so one point stands for it only where neither body can turn; the
// algorithm asks this only of such pairs. Nothing when the cores overlap in height, or meet only
// at their rounded rims.
std::optional<UprightContact> UprightFaceContact(const btCylinderShape& a, const btTransform& ta,
                                                 const btCylinderShape& b, const btTransform& tb);

// The collision algorithm of cylinder pairs: side contacts, and face contacts of pairs that cannot
// turn, computed directly; everything else handed to Bullet's convex-convex algorithm on the same
// manifold.
class UprightCylinderAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        // Takes the configuration's own cylinder-cylinder algorithm as the fallback.
        explicit CreateFunc(btCollisionConfiguration& config);
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        // Puts this algorithm in the dispatcher for cylinder pairs.
        void Register(btCollisionDispatcher& dispatcher);

        btCollisionAlgorithmCreateFunc* fallback;
        int poolElementSize;
    };

    UprightCylinderAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                             const btCollisionObjectWrapper* body1, btCollisionAlgorithmCreateFunc& fallback);
    ~UprightCylinderAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    // The discrete world never asks: its motion clamping sweeps the shapes itself.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

private:
    btCollisionAlgorithm& Fallback(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);

    btCollisionAlgorithmCreateFunc& fallbackFunc_;
    btCollisionAlgorithm* fallback_ = nullptr;  // made when a pair first needs it
    btPersistentManifold* manifold_;
    bool ownManifold_ = false;
};

}  // namespace eng::physics_detail
