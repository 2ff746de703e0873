/*
 * Keeps a local position, rotation and scale for each node and works out world values by walking
 * up the parent chain. Points go through matrices cached on the transform that does the placing,
 * so position() fills its parent's cache and not its own. A cache holds while each transform from
 * there to the root keeps the version it was computed from, which is why changes to local values
 * or parent must be followed by Touch. SetParent relinks the tree and keeps child lists, scene
 * roots and active state in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {

namespace {

// glm::angleAxis to the bit, without the sine and cosine of a zero angle (most of the game's turns
// are about one axis): cos(±0) = 1 and the axis times sin(±0) = ±0.
glm::quat TurnDegrees(float degrees, const glm::vec3& axis) {
    if (degrees == 0.0f) return glm::quat(1.0f, axis * (std::signbit(degrees) ? -0.0f : 0.0f));
    return glm::angleAxis(glm::radians(degrees), axis);
}

}  // namespace

// A yaw of 90, given as (0, 90, 0), turns forward +Z to +X.
glm::quat EulerDegrees(const glm::vec3& d) {
    // Applied Z, then X, then Y (yaw last), like most engines with Y up.
    glm::quat qy = TurnDegrees(d.y, glm::vec3(0, 1, 0));
    glm::quat qx = TurnDegrees(d.x, glm::vec3(1, 0, 0));
    glm::quat qz = TurnDegrees(d.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    // A direction too short to normalize gives the identity rotation.
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // With forward parallel to up the cross product vanishes, so X serves as right: looking along
    // +Y with up +Y gives right +X and up -Z.
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

// Which transforms, at which versions, a cached pair of matrices was computed from: this one
// and its parents up to the root. Deeper chains are not cached.
struct Transform::WorldMatrices {
    static constexpr int kMaxDepth = 8;
    const Transform* chain[kMaxDepth] = {};
    uint64_t versions[kMaxDepth] = {};
    int depth = 0;
    glm::mat4 toWorld{1.0f};
    glm::mat4 toLocal{1.0f};
    bool hasToLocal = false;

    // Walks the present chain beside the recorded one. The final comparison catches a chain that
    // has become shorter, where the transforms still present all match.
    bool Matches(const Transform* t) const {
        int i = 0;
        for (; t; t = t->parent_, ++i)
            if (i >= depth || chain[i] != t || versions[i] != t->version_) return false;
        return i == depth;
    }

    // Holds this transform and up to seven ancestors; a ninth link makes it return false with
    // depth not updated, so the caller must mark the entry unusable.
    bool Record(const Transform* t) {
        int i = 0;
        for (; t; t = t->parent_, ++i) {
            if (i >= kMaxDepth) return false;
            chain[i] = t;
            versions[i] = t->version_;
        }
        depth = i;
        return true;
    }
};

Transform::Transform(GameObject* owner) : owner_(owner) {}
Transform::~Transform() = default;

const Transform::WorldMatrices& Transform::CachedWorldMatrices() const {
    if (!world_) world_ = std::make_unique<WorldMatrices>();
    WorldMatrices& w = *world_;
    if (!w.Matches(this)) {
        // The same arithmetic as without the cache, so the results are the same to the bit.
        w.toWorld = parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
        // The stored inverse belongs to the previous matrix; InverseTransformPoint computes a new
        // one when it is next needed.
        w.hasToLocal = false;
        if (!w.Record(this)) w.depth = -1;  // too deep: never matches, computed every time
    }
    return w;
}

// Scale applies first, then rotation, then translation: with position (1, 0, 0), no rotation and
// scale 2, the point (1, 0, 0) lands at (3, 0, 0).
glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Uses a cache that is already there but does not create one, so transforms that place nothing
    // stay without.
    if (world_ && world_->Matches(this)) return world_->toWorld;
    return parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Removes the parent's rotation from the left: under a parent yawed by 90, a world yaw of 120
// becomes a local yaw of 30.
void Transform::SetRotation(const glm::quat& world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerDegrees(degrees)); }

glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(CachedWorldMatrices().toWorld * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const WorldMatrices& w = CachedWorldMatrices();
    if (!w.hasToLocal) {
        // Written through world_ because w is a const view of the same object; the return below
        // sees the new inverse.
        world_->toLocal = glm::inverse(w.toWorld);
        world_->hasToLocal = true;
    }
    return glm::vec3(w.toLocal * glm::vec4(world, 1.0f));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about local axes, and normalizing keeps rounding from
    // building up over repeated calls.
    SetLocalRotation(glm::normalize(localRotation_ * EulerDegrees(eulerDegrees)));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
    SetRotation(LookRotation(worldTarget - position(), up));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Tries each child with a matching name in sibling order: if two are called "a" and just the
// second has a "b", "a/b" still finds it. Inactive children count too.
Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_->scene().RootIndexOf(owner_);
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_->scene().SetRootIndex(owner_, index);
        return;
    }
    auto& sib = parent_->children_;
    // Removed before clamping, so index refers to the list without this transform: in A, B, C,
    // moving A to 1 gives B, A, C, and moving it to 9 gives B, C, A.
    sib.erase(std::find(sib.begin(), sib.end(), this));
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as a child of itself, which SetParent relies on to refuse itself as parent as
// well as its descendants.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Adds nothing to the scene's roots and leaves the version alone; SetParent does both after
// calling it.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    owner_->RefreshActiveInHierarchy();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || (newParent && newParent->IsChildOf(this))) return;
    // World values and the active state are read before relinking, since afterwards they would
    // come from the new parent.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    if (!parent_) owner_->scene().RemoveRoot(owner_);
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    else owner_->scene().AddRoot(owner_);
    owner_->RefreshActiveInHierarchy();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // A world scale of 2 under a parent scaled by 4 becomes 0.5 locally. On an axis where the
        // parent's scale is 0 the world value is kept, avoiding a division by zero.
        SetLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // Needed when worldPositionStays is false: no setter has run then, yet matrices cached through
    // the old parent must stop matching.
    Touch();
    owner_->OnHierarchyActiveMaybeChanged(wasActive);
}

}  // namespace eng
