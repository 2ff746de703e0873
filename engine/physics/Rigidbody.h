#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class PhysicsWorld;
namespace physics_detail {
struct BodyData;
}

// A simulated body. Its shape is made of the solid colliders on its object and
// on children without a Rigidbody of their own; the centre of mass is the
// object's origin. The body is in the world while the component is enabled
// and its object is active; bodies never fall asleep.
//
// The transform is the authority between physics steps: moving it from game
// code teleports the body at the next step (the velocity is kept), and after
// each step the body's pose is written back into the transform.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float m);
    // Velocity damping per second: v *= 1 / (1 + drag * dt) every step.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool on);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    // RigidbodyConstraints flags. Setting them also zeroes the frozen parts of
    // the current velocity.
    unsigned constraints() const { return constraints_; }
    void SetConstraints(unsigned flags);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);     // frozen axes stay at zero
    glm::vec3 angularVelocity() const;        // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& w);

    glm::vec3 position() const;
    glm::quat rotation() const;
    // Teleport: moves body and transform at once, keeping the velocity.
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    // Kinematic bodies travel there over the next step, pushing what is in the
    // way; a dynamic body is teleported.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);  // world frame
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);  // local frame
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    bool inWorld() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Physics bookkeeping.
    physics_detail::BodyData& data() const { return *data_; }
    PhysicsWorld* world() const;
    // Pushes mass, damping, flags and factors into the Bullet body.
    void ApplySettings(float fixedDelta, const glm::vec3& worldGravity);
    // Writes a pose the physics computed into the transform, without it
    // counting as a move by game code.
    void WriteTransform(const glm::vec3& p, const glm::quat& q);

private:
    // Puts the body (when there is one) at the pose at once: its interpolation pose too, so that
    // nothing moves it between the two (SetPosition, SetRotation).
    void PlaceBody(const glm::vec3& p, const glm::quat& q);
    glm::vec3 LinearFactor() const;   // 0 on frozen position axes, else 1
    glm::vec3 AngularFactor() const;  // 0 on frozen rotation axes, else 1

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    unsigned constraints_ = 0;
    glm::vec3 velocity_{0.0f};         // kept while there is no Bullet body
    glm::vec3 angularVelocity_{0.0f};
    std::unique_ptr<physics_detail::BodyData> data_;
};

}  // namespace eng
