// Result of a ray or point test. Tests as false when nothing was hit.
#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Transform* transform = nullptr;
    Vector2 point;
    /// Surface normal at the hit; the reversed ray direction for a ray that starts inside.
    Vector2 normal;
    /// World units from the origin; 0 for a ray that starts inside a collider.
    float distance = 0;
    /// Share of the asked distance at which the hit lies (0..1).
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
};

} // namespace engine
