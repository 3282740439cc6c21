// A headless copy of part of the physics world, for trying a move out without touching the scene:
// the same Box2D shapes, materials, masses, drag, table friction, solver settings and step as the
// live world. The copy itself is plain data taken from the components; each Run builds a fresh
// Box2D world from it, so runs are independent, repeatable and may go on other threads (a Run
// never touches a component).
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

class PhysicsCopy {
public:
    /// A body of the copy: its pose, motion settings and shapes (in the body's frame).
    struct Shape {
        bool circle = true;
        Vector2 center;
        float radius = 0;
        std::vector<Vector2> points;
        float friction = 0.4f, bounciness = 0, density = 1;
        bool sensor = false;
    };
    struct Body {
        bool dynamic = false;
        bool enabled = true;
        Vector2 position;
        float angle = 0; // radians
        float linearDrag = 0, angularDrag = 0, tableFriction = 0;
        float mass = 1;
        bool autoMass = false, fixedRotation = false, bullet = false;
        std::vector<Shape> shapes;
    };

    /// Adds the body of `rb` with the colliders on its object and children, switched on or not
    /// (a piece whose collider is off while it waits still collides in the copy). Returns its index.
    int AddBody(const Rigidbody2D& rb, bool dynamic = true);
    /// Adds a collider that does not move (a bar, a pocket) as a static body of its own.
    int AddFixed(const Collider2D& c);

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    Body& body(int i) { return bodies_[static_cast<size_t>(i)]; }
    const Body& body(int i) const { return bodies_[static_cast<size_t>(i)]; }

    /// One run of the copy in its own world.
    class Run {
    public:
        explicit Run(const PhysicsCopy& copy);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

        /// Applies a force over the next step, as Rigidbody2D::AddForce does.
        void AddForce(int body, Vector2 force);
        void SetVelocity(int body, Vector2 v);
        /// One fixed step: the solver, then table friction, as the live world steps.
        void Step(float dt);
        /// Every moving body below the rest speed of Rigidbody2D::IsAtRest.
        bool AtRest() const;
        Vector2 position(int body) const;
        Vector2 velocity(int body) const;
        bool enabled(int body) const;
        /// Takes a body out of the run (a piece that fell in); safe between steps.
        void Disable(int body);
        /// Sensor crossings that began in the last step, as (body, sensor body) pairs.
        struct Crossing {
            int body, sensor;
        };
        const std::vector<Crossing>& crossings() const;

    private:
        struct Impl;
        std::unique_ptr<Impl> impl_;
    };

private:
    /// The collider's shapes as the live world builds them, placed in the frame of `frame`.
    static void CopyShapes(const Collider2D& c, const Transform* frame, std::vector<Shape>& out);
    std::vector<Body> bodies_;
};

} // namespace engine
