#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class PhysicsWorld;
namespace physics_detail {
struct ColliderData;
}

// Base of the collision shapes. A solid collider becomes part of the nearest
// enabled Rigidbody on its object or a parent; without one it is static.
// A trigger never pushes anything; it reports OnTriggerEnter to both objects
// and moves with the nearest Rigidbody above it, if any.
// The transform's lossy scale sizes the shape. The collider is in the world
// while it is enabled and its object is active.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);
    // Offset of the shape in the object's local frame (scaled with the object).
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& m);

    // The body this collider moves with (solid or trigger); null when static.
    Rigidbody* attachedRigidbody() const;
    bool inWorld() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Physics bookkeeping.
    physics_detail::ColliderData& data() const { return *data_; }
    PhysicsWorld* world() const;
    // Builds the unscaled Bullet shape into data().shape.
    virtual void BuildShape(physics_detail::ColliderData& d) const = 0;
    // The local scaling the shape takes for the object's lossy scale.
    virtual glm::vec3 ShapeScaling(const glm::vec3& lossyScale) const;

protected:
    // A size parameter changed: the shape is rebuilt.
    void ShapeChanged();

private:
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    PhysicMaterial material_;
    std::unique_ptr<physics_detail::ColliderData> data_;
};

}  // namespace eng
