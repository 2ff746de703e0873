#pragma once
#include <glm/glm.hpp>

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

// How AddForce interprets its vector (as in most engines):
//   Force          mass * distance / time^2, applied over the next physics step
//   Acceleration   distance / time^2, applied over the next step, mass ignored
//   Impulse        mass * distance / time, changes the velocity at once
//   VelocityChange distance / time, changes the velocity at once, mass ignored
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Freeze flags of a Rigidbody, combined with |. Axes are world axes.
namespace RigidbodyConstraints {
enum : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
}  // namespace RigidbodyConstraints

// Surface properties of a collider. Bullet combines the two sides of a contact
// by multiplying them (friction a*b, bounciness a*b).
struct PhysicMaterial {
    float friction = 0.6f;
    float bounciness = 0.0f;
    float rollingFriction = 0.0f;
};

// One ray hit. The pointers stay valid until the end of the frame.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // surface normal at the hit, facing the ray's origin side
    float distance = 0.0f;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the body the collider belongs to, if any
};

}  // namespace eng
