/*
 * Turns the size parameters of each collider kind into Bullet shapes. Setters clean up and store a
 * size, then call ShapeChanged; BuildShape makes the shape at unscaled size, and ShapeScaling
 * gives the scale to put on it. Shapes with KeepUnscaledSize need a fixed order: build, set the
 * margin, keep the size, and only then scale.
 */
#include "engine/physics/Colliders.h"

#include <algorithm>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/physics/ExactShapes.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

using namespace physics_detail;

namespace {

// Bullet's default margin of 0.04 would eat small boxes and cylinders.
void FitMargin(btConvexInternalShape& s, float smallestHalfExtent) {
    // A fifth of the smallest half extent, capped at 0.04: 0.05 gives 0.01, and 0.2 or more gives
    // 0.04. The 1e-4 floor keeps the margin above zero for a flat shape.
    s.setMargin(std::min(0.04f, std::max(smallestHalfExtent, 1e-4f) * 0.2f));
}

}  // namespace

void SphereCollider::SetRadius(float r) {
    radius_ = std::max(r, 0.0f);
    ShapeChanged();
}

void SphereCollider::BuildShape(ColliderData& d) const { d.shape = std::make_unique<btSphereShape>(radius_); }

glm::vec3 SphereCollider::ShapeScaling(const glm::vec3& s) const {
    // A ball cannot stretch, so a scale of (1, -3, 2) becomes 3 on every axis.
    float m = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return {m, m, m};
}

void BoxCollider::SetSize(const glm::vec3& s) {
    size_ = glm::abs(s);
    ShapeChanged();
}

void BoxCollider::BuildShape(ColliderData& d) const {
    glm::vec3 half = size_ * 0.5f;
    auto box = std::make_unique<ExactlyScaled<btBoxShape>>(ToBt(half));
    FitMargin(*box, std::min({half.x, half.y, half.z}));
    // Must follow FitMargin: the kept copy includes the margin, and each later scaling starts from
    // that copy.
    box->KeepUnscaledSize();
    d.shape = std::move(box);
}

void UprightCollider::SetRadius(float r) {
    radius_ = std::max(r, 0.0f);
    ShapeChanged();
}

void UprightCollider::SetHeight(float h) {
    height_ = std::max(h, 0.0f);
    ShapeChanged();
}

glm::vec3 UprightCollider::ShapeScaling(const glm::vec3& s) const {
    float r = std::max(std::abs(s.x), std::abs(s.z));
    return {r, std::abs(s.y), r};
}

void CylinderCollider::BuildShape(ColliderData& d) const {
    auto cyl = std::make_unique<ExactlyBoxedCylinder>(btVector3(radius_, height_ * 0.5f, radius_));
    FitMargin(*cyl, std::min(radius_, height_ * 0.5f));
    cyl->KeepUnscaledSize();
    d.shape = std::move(cyl);
}

void CapsuleCollider::BuildShape(ColliderData& d) const {
    // Bullet's capsule height runs between the cap centres, so height 2 with radius 0.5 passes 1.
    // A height below the diameter passes 0 and leaves a ball of the full radius.
    auto capsule = std::make_unique<ExactlyScaled<btCapsuleShape>>(radius_, std::max(0.0f, height_ - 2.0f * radius_));
    capsule->KeepUnscaledSize();
    d.shape = std::move(capsule);
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
    // Triangles that point outside the vertex list are dropped: Bullet would
    // read past the end of it.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = std::move(vertices);
    const size_t n = mesh->vertices.size();
    // An incomplete triangle at the end is ignored: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= n || indices[i + 1] >= n || indices[i + 2] >= n) continue;
        mesh->indices.insert(mesh->indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    // The old shape keeps its own reference to the old triangles until rebuilt.
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool on) {
    if (convex_ == on) return;
    convex_ = on;
    ShapeChanged();
}

void MeshCollider::BuildShape(ColliderData& d) const {
    // A hull needs only vertices, a triangle mesh needs indices too. Without them an empty shape
    // stands in, so d.shape is never left null.
    if (!mesh_ || mesh_->vertices.empty() || (!convex_ && mesh_->indices.empty())) {
        d.shape = std::make_unique<btEmptyShape>();
        return;
    }
    d.keepAlive = mesh_;
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        // False puts off the bounding box update, which is then done once after the loop.
        for (const glm::vec3& v : mesh_->vertices) hull->addPoint(ToBt(v), false);
        hull->recalcLocalAabb();
        d.shape = std::move(hull);
        return;
    }
    // Bullet reads the vertices and indices in place, without a copy, which is why keepAlive must
    // hold the mesh as long as the shape lives.
    auto tris = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh_->indices.size() / 3),
        reinterpret_cast<int*>(const_cast<uint32_t*>(mesh_->indices.data())), static_cast<int>(3 * sizeof(uint32_t)),
        static_cast<int>(mesh_->vertices.size()), const_cast<btScalar*>(&mesh_->vertices[0].x),
        static_cast<int>(sizeof(glm::vec3)));
    auto base = std::make_unique<btBvhTriangleMeshShape>(tris.get(), true);
    // The scale goes on this wrapper, so a change of scale does not rebuild the triangle tree in
    // base.
    d.shape = std::make_unique<btScaledBvhTriangleMeshShape>(base.get(), btVector3(1, 1, 1));
    d.baseShape = std::move(base);
    d.triangles = std::move(tris);
}

}  // namespace eng
