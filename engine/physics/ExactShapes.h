#pragma once
// Bullet shapes that keep an exact size: scaled from the size they were built with, and (for the
// cylinder) boxed as tightly as the shape allows.
#include <algorithm>

#include <BulletCollision/CollisionShapes/btCylinderShape.h>

namespace eng::physics_detail {

// Bullet's boxes, cylinders and capsules rescale the size they have at the moment, so every change
// of scale leaves a rounding error in it: a collider scaled over and over (a shrinking ring) drifts,
// and its size comes to depend on every scale it had before instead of on its scale now. This one
// keeps the size it was built with and scales that, exactly as a new shape would be scaled.
template <class Shape>
class ExactlyScaled : public Shape {
public:
    using Shape::Shape;
    // Takes the shape as it stands (built, margin set, not yet scaled) as the size to scale.
    void KeepUnscaledSize() {
        unscaled_ = this->m_implicitShapeDimensions;
        margin_ = this->m_collisionMargin;
    }
    void setLocalScaling(const btVector3& scaling) override {
        this->m_implicitShapeDimensions = unscaled_;
        this->m_collisionMargin = margin_;
        this->m_localScaling.setValue(1, 1, 1);
        Shape::setLocalScaling(scaling);
    }

private:
    btVector3 unscaled_{0, 0, 0};
    btScalar margin_ = 0;
};

// A Y-axis cylinder whose box is the exact box of its rounded shape in any pose. Bullet boxes a
// cylinder as it boxes a box: a gyro turned 45 degrees about its own axis gets a box 41 % wider
// than itself, which makes pairs of gyros that do not touch, to be tested and solved together.
class ExactlyBoxedCylinder final : public ExactlyScaled<btCylinderShape> {
public:
    using ExactlyScaled<btCylinderShape>::ExactlyScaled;
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        const btVector3 half = getHalfExtentsWithoutMargin();
        const btScalar radius = std::max(half.x(), half.z()), halfHeight = half.y();
        const btMatrix3x3& basis = t.getBasis();
        btVector3 extent;
        for (int i = 0; i < 3; ++i) {
            // How far the shape reaches along world axis i: its axis's share of it times the half
            // height, the rest of it times the radius, and the rounding all round.
            const btScalar along = basis[i][1];
            extent[i] = halfHeight * btFabs(along) + radius * btSqrt(std::max(btScalar(0), 1 - along * along)) +
                        getMargin();
        }
        aabbMin = t.getOrigin() - extent;
        aabbMax = t.getOrigin() + extent;
    }
};

}  // namespace eng::physics_detail
