// What a collision callback receives: the other side of the contact and where it touched.
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    /// World point between the two surfaces.
    Vector2 point;
    /// Unit normal pointing from the other collider towards this one.
    Vector2 normal;
    /// Negative while the shapes overlap (world units).
    float separation = 0;
};

/// Filled per receiving side, so `otherCollider` is always the receiver's own collider.
struct Collision2D {
    GameObject* gameObject = nullptr;     ///< the other object
    Collider2D* collider = nullptr;       ///< the other collider
    Collider2D* otherCollider = nullptr;  ///< this side's collider
    Rigidbody2D* rigidbody = nullptr;     ///< the other collider's body (nullptr for a plain static collider)
    Rigidbody2D* otherRigidbody = nullptr;
    /// Velocity of this side relative to the other at the first contact point, before the
    /// collision is resolved (units per second). Empty contacts on exit.
    Vector2 relativeVelocity;
    std::vector<ContactPoint2D> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

} // namespace engine
