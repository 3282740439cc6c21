/*
 * Works out world poses on demand by walking up the parent chain; just the local values are
 * stored. A point is scaled, rotated, then moved into the parent's space, and the inverse undoes
 * this in the opposite order. World setters convert through the parent and store a local result.
 * Changes end in Touch, and version() adds up the counters of the ancestors, so a parent's move
 * shows in its children too.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
Vector2 RotateVec(Vector2 v, float degrees) {
    float r = degrees * math::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

void Transform::Touch() { ++version_; }

unsigned Transform::version() const { return version_ + (parent_ ? parent_->version() : 0u); }

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(float degrees) {
    localRotation_ = math::NormalizeDegrees(degrees);
    Touch();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}

// With position (10, 0), rotation 90 and scale 2, the local point (1, 0) becomes (2, 0), then (0,
// 2), then (10, 2) in the parent's space.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector2 p = RotateVec({local.x * localScale_.x, local.y * localScale_.y}, localRotation_);
    Vector3 here{localPosition_.x + p.x, localPosition_.y + p.y, localPosition_.z + local.z * localScale_.z};
    return parent_ ? parent_->TransformPoint(here) : here;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector2 d{inParent.x - localPosition_.x, inParent.y - localPosition_.y};
    d = RotateVec(d, -localRotation_);
    // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y),
            safeDiv(inParent.z - localPosition_.z, localScale_.z)};
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

float Transform::rotation() const {
    return math::NormalizeDegrees(localRotation_ + (parent_ ? parent_->rotation() : 0.f));
}

void Transform::SetRotation(float degrees) {
    // A world angle of 10 under a parent at 30 gives -20, stored as 340.
    localRotation_ = math::NormalizeDegrees(degrees - (parent_ ? parent_->rotation() : 0.f));
    Touch();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Leaves the child's own parent_ as it is; the caller must set it afterwards.
void Transform::DetachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    // The world pose has to be read before the links change, because these getters walk the old
    // parent chain.
    Vector3 worldPos = position();
    float worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (parent_) parent_->DetachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    GameObject::ActivityChanged();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5. Where the parent's
        // scale is 0, the world value is stored unchanged.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    Touch();
    // A parent in another scene (or none) decides which scene the object belongs to.
    if (parent_) owner_.scene_ = parent_->owner_.scene_;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes one name per turn: "Arm/Hand" finds the child Arm, then Hand below it. The first live
// match in sibling order is final, so a second Arm is not searched. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (!c->owner_.destroyed() && c->owner_.name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts positions after the removal: moving A of A, B, C to 2 gives B, C, A. The
    // clamp also turns the childCount() passed by SetAsLastSibling into the end position.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    Touch();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

} // namespace engine
