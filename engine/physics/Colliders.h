#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

// A ball. Scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    void BuildShape(physics_detail::ColliderData& d) const override;
    glm::vec3 ShapeScaling(const glm::vec3& lossyScale) const override;

private:
    float radius_ = 0.5f;
};

// A box of full edge lengths `size`.
class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& s);
    void BuildShape(physics_detail::ColliderData& d) const override;

private:
    glm::vec3 size_{1.0f};
};

// A round shape standing along the local Y axis, of a radius and a full height. Its
// cross-section stays round: the radius scales with the larger of the X and Z scales.
class UprightCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    glm::vec3 ShapeScaling(const glm::vec3& lossyScale) const override;

protected:
    explicit UprightCollider(float height) : height_(height) {}

    float radius_ = 0.5f;
    float height_;
};

// An upright cylinder; `height` is the full height.
class CylinderCollider : public UprightCollider {
public:
    CylinderCollider() : UprightCollider(1.0f) {}
    void BuildShape(physics_detail::ColliderData& d) const override;
};

// An upright capsule; `height` includes both caps.
class CapsuleCollider : public UprightCollider {
public:
    CapsuleCollider() : UprightCollider(2.0f) {}
    void BuildShape(physics_detail::ColliderData& d) const override;
};

// Triangles in the object's local frame (three indices per triangle). Meant
// for static or kinematic geometry (floors, walls, rings); with
// SetConvex(true) the convex hull of the vertices is used instead, which also
// works on a moving body.
class MeshCollider : public Collider {
public:
    struct Mesh {
        std::vector<glm::vec3> vertices;
        std::vector<uint32_t> indices;
    };
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
    const Mesh* mesh() const { return mesh_.get(); }
    bool convex() const { return convex_; }
    void SetConvex(bool on);
    void BuildShape(physics_detail::ColliderData& d) const override;

private:
    std::shared_ptr<const Mesh> mesh_;
    bool convex_ = false;
};

}  // namespace eng
