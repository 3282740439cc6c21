// A physics body for the object's colliders (on this object and its children). Its pose follows
// the transform: game code that places the transform teleports the body before the next step, and
// after each step a moving body writes its pose back to the transform (z is kept).
#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
/// Force: applied over the next step (newtons; cleared after it). Impulse: changes the velocity at once.
enum class ForceMode2D { Force, Impulse };
/// Continuous makes the body a "bullet": it cannot pass through thin dynamic or kinematic bodies.
enum class CollisionDetectionMode2D { Discrete, Continuous };

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    /// May be switched at any time outside the step; a body made static stops.
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }

    /// Mass in kilograms-equivalent; the colliders' densities are scaled so the body weighs this.
    float mass() const { return mass_; }
    void SetMass(float m);
    /// When set, the mass comes from the colliders' densities and areas instead.
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool on);

    /// Linear damping: each step the velocity is multiplied by 1 / (1 + dt · drag).
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float d);
    /// Sliding friction of a table seen from above: a constant deceleration (world units per
    /// second squared) against the motion, on top of the drag, that stops a body outright
    /// instead of letting it creep. Spin slows by the same amount in radians per second squared.
    float tableFriction() const { return tableFriction_; }
    void SetTableFriction(float a) { tableFriction_ = a > 0 ? a : 0; }
    /// Squared speed below which a body counts as at rest.
    static constexpr float kRestSqrSpeed = 9.99999944e-11f;
    /// At rest now (linear and angular speed), whether or not the solver has put it to sleep;
    /// a body that is switched off, static or has no shape counts as at rest.
    bool IsAtRest(float maxSqrSpeed = kRestSqrSpeed) const;
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    /// 0 by default: the boards are seen from above. Multiplies Physics2D::gravity().
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool f);
    CollisionDetectionMode2D collisionDetectionMode() const { return bullet_ ? CollisionDetectionMode2D::Continuous : CollisionDetectionMode2D::Discrete; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D m) { SetBullet(m == CollisionDetectionMode2D::Continuous); }
    bool isBullet() const { return bullet_; }
    void SetBullet(bool b);

    /// World units per second.
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    /// Degrees per second, anticlockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    /// A force given in the body's own axes (rotated with the body).
    void AddRelativeForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    /// The body's position and rotation (degrees) as the physics sees them, transform changes included.
    Vector2 position() const;
    float rotation() const;
    /// Moves the body to p during the next step (with the velocity that takes it there), so it
    /// pushes what lies in its way instead of jumping through it.
    void MovePosition(Vector2 p);

    void Sleep();
    void WakeUp();
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }

    /// Colliders whose shapes this body carries.
    const std::vector<Collider2D*>& attachedColliders() const { return attached_; }
    int attachedColliderCount() const { return static_cast<int>(attached_.size()); }

    void Read(PropertyReader& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    friend class Collider2D;
    friend class PhysicsCopy;
    void CreateBody();
    void DestroyBody();
    /// Teleports the body to the transform when game code moved it.
    void SyncFromTransform();
    /// Writes the stepped pose back to the transform.
    void WriteBack();
    /// Sets the body's mass to `mass_` after its shapes changed.
    void ApplyMass();
    /// One step of table friction, after the solver.
    void ApplyTableFriction(float dt);
    /// The table friction step itself, shared with PhysicsCopy.
    static void StepTableFriction(b2Body& body, float accel, float dt);

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    bool useAutoMass_ = false;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    float tableFriction_ = 0;
    float gravityScale_ = 0;
    bool freezeRotation_ = false;
    bool bullet_ = false;
    Vector2 pendingVelocity_;
    float pendingAngular_ = 0;
    std::optional<Vector2> moveTarget_;

    b2Body* body_ = nullptr;
    std::vector<Collider2D*> attached_;
    unsigned syncedVersion_ = 0;
    float writtenAngle_ = 0;
    int index_ = -1; // place in Physics2D's list while the body exists
};

} // namespace engine
