#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace eng {

class GameObject;
class Transform;
class Collider;

// What a contact-entry callback receives: the other object and the first contact.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    Collider* collider = nullptr;      // the other collider
    glm::vec3 point{0.0f};             // first contact point, world space
    glm::vec3 normal{0.0f};            // first contact normal, pointing from the other body to this one
    glm::vec3 relativeVelocity{0.0f};
};

// Base of all behaviour attached to a GameObject. Lifecycle, in order:
//   Awake (once, when the object is first active) -> OnEnable -> Start (once,
//   before the first FixedUpdate/Update) -> FixedUpdate/Update/LateUpdate and
//   contact/trigger callbacks while active and enabled -> OnDisable ->
//   OnDestroy (at the end of the frame in which Destroy was called).
// OnApplicationPause reaches every component, active or not.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const { return tag() == t; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Starts a sequence owned by this component: its first step runs now, inside
    // this call. It stops when this component's object is deactivated or destroyed.
    SequenceHandle StartSequence(Sequence seq);
    void StopSequence(const SequenceHandle& h);
    void StopAllSequences();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Engine bookkeeping.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    uint64_t attachSerial() const { return serial_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class SequenceScheduler;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable delivered without a matching OnDisable
    uint8_t passes_ = 0;           // bit per UpdatePass the class overrides
    uint64_t serial_ = 0;          // attach order within the scene
    std::vector<std::weak_ptr<SequenceState>> sequences_;
};

}  // namespace eng

#include "engine/core/GameObject.h"

namespace eng {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->template GetComponent<T>();
}
}  // namespace eng
