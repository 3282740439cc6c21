// Base of the 2D colliders. A collider gives its object a shape in the physics world: on the
// nearest Rigidbody2D of its object or a parent, or else on a static body of its own. Its size
// follows the transform's scale. A disabled collider (or one on an inactive object) takes part in
// nothing and contains no point.
#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

/// One convex piece of a collider in the collider's own frame, already scaled.
struct ColliderShape {
    enum class Kind { Circle, Polygon } kind = Kind::Circle;
    Vector2 center;      // circle
    float radius = 0;    // circle
    std::array<Vector2, 8> points{};
    int count = 0;       // polygon
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool t);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 o);
    /// Mass per unit area; matters only for a body with useAutoMass.
    float density() const { return density_; }
    void SetDensity(float d);
    const PhysicsMaterial2D& material() const { return material_; }
    void SetMaterial(const PhysicsMaterial2D& m);

    /// True when the point lies inside the collider's shape (edges included for circles).
    bool OverlapPoint(Vector2 p) const;
    /// Colliders overlapping this one that pass the filter (not those on the same body).
    int OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results);
    /// Whether the physics currently has this collider touching `other`.
    bool IsTouching(const Collider2D& other) const;
    /// World-space box around the shape; an empty box at the object's position when it has none.
    Rect bounds() const;
    /// The body carrying this collider; nullptr for a plain static collider.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    /// Number of physics shapes (polygons of more than 8 points are split into several).
    int shapeCount() const { return static_cast<int>(fixtures_.size()); }

    void Read(PropertyReader& r) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The collider's convex pieces for a given lossy scale, in the collider's own frame.
    virtual void MakeShapes(Vector2 scale, std::vector<ColliderShape>& out) const = 0;
    /// Rebuilds the physics shapes after a property change (at once, so queries see it).
    void ShapeChanged();

private:
    friend class Physics2D;
    friend class Rigidbody2D;
    friend class PhysicsCopy;
    /// Finds the body to carry the shapes and builds them.
    void Attach();
    void Detach();
    void BuildFixtures();
    void DestroyFixtures();
    /// Brings the shapes in line with the transform (teleport, scale, placement under a parent body).
    void SyncFromTransform();
    b2Body* body() const;

    bool isTrigger_ = false;
    Vector2 offset_;
    float density_ = 1;
    PhysicsMaterial2D material_;

    std::vector<b2Fixture*> fixtures_;
    b2Body* ownBody_ = nullptr;        // the static body of a collider without Rigidbody2D
    Rigidbody2D* rigidbody_ = nullptr;
    Transform* builtParent_ = nullptr; // re-parenting may change which body carries the shapes
    bool attached_ = false;
    bool dirty_ = false;
    unsigned syncedVersion_ = 0;
    Vector2 builtScale_;
    Vector2 builtPos_;                 // placement in the body's frame
    float builtAngle_ = 0;
    int index_ = -1;                   // place in Physics2D's list while attached
    unsigned serial_ = 0;              // creation order, for deterministic query results
};

} // namespace engine
