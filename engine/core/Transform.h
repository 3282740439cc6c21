// Position, rotation about z and scale of a GameObject, with its place in the hierarchy.
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// The 2D transform of one GameObject. Rotation is about the view axis (z) in degrees,
/// normalised to [0, 360). World values combine the parents' translation, rotation and scale.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    /// World rotation about z in degrees, [0, 360).
    float rotation() const;
    void SetRotation(float degrees);
    /// Product of the scales up the hierarchy.
    Vector3 lossyScale() const;
    void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept (local values recomputed).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    /// A direct child by name, or a "/"-path of names below this transform.
    Transform* Find(std::string_view path) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    Transform* root();
    bool IsChildOf(const Transform& other) const;

    /// Bumped on every change of this transform or a parent; physics compares it to teleport bodies.
    unsigned version() const;

private:
    friend class GameObject;
    friend class World;
    void Touch();
    void DetachChild(Transform* child);

    GameObject& owner_;
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned version_ = 0;
};

} // namespace engine
