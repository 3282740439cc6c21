// The 2D physics world (Box2D) and its queries. The frame loop calls Simulate once per fixed step,
// right after FixedUpdate: transforms moved by game code teleport their bodies, the world steps,
// moving bodies write their poses back, then the contacts and trigger crossings buffered during
// the step are delivered to the objects' components (never from inside Box2D). A callback may
// destroy objects or switch colliders off; contacts ended that way are reported as exits in the
// same delivery (or after the next step when ended elsewhere in the frame), except to an object
// already gone.
#pragma once
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit2D.h"

class b2World;

namespace engine {

class Collider2D;
class Rigidbody2D;

class Physics2D {
public:
    static constexpr int AllLayers = LayerMask::All;

    /// World units per second squared; (0, 0) by default.
    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    static inline int velocityIterations = 8;
    static inline int positionIterations = 3;
    /// Relative speed (units per second) below which contacts do not bounce; new shapes take it.
    static inline float bounceThreshold = 1.0f;
    /// Point and ray queries count trigger colliders too.
    static inline bool queriesHitTriggers = true;

    /// One fixed step of dt seconds, with the contact and trigger callbacks after it.
    static void Simulate(float dt);
    /// Applies transform changes to the bodies now (queries and Simulate do it themselves).
    static void SyncTransforms();

    /// The collider containing p with the lowest z (then the oldest); nullptr when none.
    static Collider2D* OverlapPoint(Vector2 p, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 p, int layerMask = AllLayers);
    /// Colliders overlapping `collider` that pass the filter, into results (cleared first).
    static int OverlapCollider(Collider2D& collider, const ContactFilter2D& filter, std::vector<Collider2D*>& results);
    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = AllLayers);
    static int OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter, std::vector<Collider2D*>& results);
    /// The first collider along the ray. A ray starting inside a collider hits it at distance 0;
    /// a zero direction or distance makes it a point test at the origin.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(), int layerMask = AllLayers);

    /// Drops every body, shape and pending callback (tests call it with World::Reset). Colliders
    /// and bodies still alive rebuild themselves on the next Simulate.
    static void Reset();

    static int bodyCount();

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    static b2World& world();
    static void Register(Rigidbody2D& rb);
    static void Unregister(Rigidbody2D& rb);
    static void Register(Collider2D& c);
    static void Unregister(Collider2D& c);
    static void Forget(Collider2D& c);
    static unsigned NextSerial();
    static void RecoverLost();
};

} // namespace engine
