/*
 * Copies bodies and colliders into plain data and plays them in a separate Box2D world, so
 * stepping a Run does not move the scene. AddBody and AddFixed append one Body and return its
 * index. Run creates its Box2D bodies in the same order, so these indices also address them in its
 * methods. The constructor only reads the copy, so several runs can start from the same state.
 * Each step collects new sensor contacts as index pairs and discards those of the step before.
 */
#include "engine/physics/PhysicsCopy.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// Turns counter-clockwise: (1, 0) by 90 degrees becomes (0, 1).
Vector2 Turn(Vector2 v, float rad) {
    const float c = std::cos(rad), s = std::sin(rad);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

} // namespace

void PhysicsCopy::CopyShapes(const Collider2D& c, const Transform* frame, std::vector<Shape>& out) {
    Transform& t = const_cast<Collider2D&>(c).transform();
    const Vector3 ls = t.lossyScale();
    Vector2 pos;
    float angle = 0;
    if (frame && frame != &t) {
        const Vector3 d = t.position() - const_cast<Transform*>(frame)->position();
        // Turning the world offset back makes it local to the frame: with the frame at 90 degrees,
        // a collider 2 units above it ends up at (2, 0).
        pos = Turn({d.x, d.y}, -const_cast<Transform*>(frame)->rotation() * math::Deg2Rad);
        angle = math::NormalizeDegrees(t.rotation() - const_cast<Transform*>(frame)->rotation()) * math::Deg2Rad;
    }
    std::vector<ColliderShape> shapes;
    // The scale goes in here, so the points below only need turning and shifting.
    c.MakeShapes({ls.x, ls.y}, shapes);
    for (const ColliderShape& s : shapes) {
        PhysicsCopy::Shape sh;
        sh.friction = c.material().friction;
        sh.bounciness = c.material().bounciness;
        // Triggers add no mass. Solid shapes keep a small minimum so that the body has a mass from
        // which Run can scale.
        sh.density = c.isTrigger() ? 0.f : std::max(c.density(), 1e-3f);
        sh.sensor = c.isTrigger();
        if (s.kind == ColliderShape::Kind::Circle) {
            sh.circle = true;
            sh.center = Turn(s.center, angle) + pos;
            sh.radius = s.radius;
        } else {
            sh.circle = false;
            // A Box2D polygon takes at most b2_maxPolygonVertices points, so copying stops there.
            for (int i = 0; i < s.count && i < b2_maxPolygonVertices; ++i)
                sh.points.push_back(Turn(s.points[static_cast<size_t>(i)], angle) + pos);
        }
        out.push_back(std::move(sh));
    }
}

int PhysicsCopy::AddBody(const Rigidbody2D& rb, bool dynamic) {
    Body b;
    Transform& t = const_cast<Rigidbody2D&>(rb).transform();
    const Vector3 p = t.position();
    b.dynamic = dynamic;
    b.position = {p.x, p.y};
    b.angle = t.rotation() * math::Deg2Rad;
    b.linearDrag = rb.linearDrag_;
    b.angularDrag = rb.angularDrag_;
    b.tableFriction = rb.tableFriction_;
    b.mass = rb.mass_;
    b.autoMass = rb.useAutoMass_;
    b.fixedRotation = rb.freezeRotation_;
    b.bullet = rb.bullet_;
    for (Collider2D* c : const_cast<Rigidbody2D&>(rb).gameObject().GetComponentsInChildren<Collider2D>(true)) {
        // Shapes of a child with a body of its own ride on that body, not this one.
        GameObject* g = &c->gameObject();
        Rigidbody2D* owner = nullptr;
        // Climbs from the collider's own object to the nearest Rigidbody2D, which is the one that
        // carries its shapes.
        for (; g && !owner; g = g->parentObject()) owner = g->GetComponent<Rigidbody2D>();
        if (owner == &rb) CopyShapes(*c, &t, b.shapes);
    }
    bodies_.push_back(std::move(b));
    return bodyCount() - 1;
}

// Takes one collider as a static body of its own, with the collider's transform as the frame, so
// its shapes need no offset.
int PhysicsCopy::AddFixed(const Collider2D& c) {
    Body b;
    Transform& t = const_cast<Collider2D&>(c).transform();
    const Vector3 p = t.position();
    b.dynamic = false;
    b.position = {p.x, p.y};
    b.angle = t.rotation() * math::Deg2Rad;
    CopyShapes(c, &t, b.shapes);
    bodies_.push_back(std::move(b));
    return bodyCount() - 1;
}

// ---------------------------------------------------------------------------------------------

struct PhysicsCopy::Run::Impl final : b2ContactListener {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> bodies;
    std::vector<float> friction;
    std::vector<Crossing> crossings;

    // Undoes the + 1 from the constructor: body 0 is stored as 1, and a body without user data
    // would give -1.
    static int IndexOf(b2Fixture* f) { return static_cast<int>(f->GetBody()->GetUserData().pointer) - 1; }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        // Continues only when exactly one side is a sensor; two solids or two sensors record
        // nothing.
        if (a->IsSensor() == b->IsSensor()) return;
        // Puts the solid first, so a crossing is always solid index, then sensor index. It is
        // recorded per fixture pair: a body with two shapes entering one sensor gives two entries.
        if (a->IsSensor()) std::swap(a, b);
        crossings.push_back({IndexOf(a), IndexOf(b)});
    }
};

PhysicsCopy::Run::Run(const PhysicsCopy& copy) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.world.SetContactListener(&m);
    m.bodies.reserve(copy.bodies_.size());
    for (size_t i = 0; i < copy.bodies_.size(); ++i) {
        const Body& src = copy.bodies_[i];
        b2BodyDef def;
        def.type = src.dynamic ? b2_dynamicBody : b2_staticBody;
        def.position.Set(src.position.x, src.position.y);
        def.angle = src.angle;
        def.linearDamping = src.linearDrag;
        def.angularDamping = src.angularDrag;
        def.fixedRotation = src.fixedRotation;
        def.bullet = src.bullet;
        def.enabled = src.enabled;
        // A piece waiting on the table sleeps until something touches it, as Box2D would put it
        // to sleep; it costs nothing until then.
        def.awake = false;
        def.userData.pointer = static_cast<uintptr_t>(i + 1);
        b2Body* body = m.world.CreateBody(&def);
        for (const Shape& s : src.shapes) {
            b2FixtureDef fd;
            fd.friction = s.friction;
            fd.restitution = s.bounciness;
            fd.restitutionThreshold = Physics2D::bounceThreshold;
            fd.isSensor = s.sensor;
            fd.density = src.autoMass ? s.density : (s.sensor ? 0.f : std::max(s.density, 1e-3f));
            b2CircleShape circle;
            b2PolygonShape poly;
            if (s.circle) {
                // The negated test also skips a NaN radius.
                if (!(s.radius >= 1e-4f)) continue;
                circle.m_p.Set(s.center.x, s.center.y);
                circle.m_radius = s.radius;
                fd.shape = &circle;
            } else {
                // Fewer than three points cannot form a polygon, so the shape is left out.
                if (s.points.size() < 3) continue;
                std::vector<b2Vec2> pts;
                for (Vector2 q : s.points) pts.emplace_back(q.x, q.y);
                poly.Set(pts.data(), static_cast<int>(pts.size()));
                fd.shape = &poly;
            }
            // Box2D clones the shape, so circle and poly may go out of scope after this.
            body->CreateFixture(&fd);
        }
        if (src.dynamic && !src.autoMass) {
            // As Rigidbody2D::ApplyMass: the shapes' proportions, scaled to the set mass.
            b2MassData md;
            body->GetMassData(&md);
            // Inertia grows in step with mass: shapes giving mass 2 and inertia 3, with a set mass
            // of 4, end up with inertia 6.
            if (body->GetFixtureList() && md.mass > 0) md.I *= src.mass / md.mass;
            else {
                md.center.SetZero();
                // With no inertia the body can be pushed but contacts do not make it spin.
                md.I = 0;
            }
            md.mass = src.mass;
            body->SetMassData(&md);
        }
        // Both lists get one entry per source body, even one without usable shapes, so index i
        // means the same body throughout.
        m.bodies.push_back(body);
        m.friction.push_back(src.tableFriction);
    }
}

PhysicsCopy::Run::~Run() = default;

void PhysicsCopy::Run::AddForce(int body, Vector2 force) {
    b2Body* b = impl_->bodies[static_cast<size_t>(body)];
    // The force acts in the next Step; true wakes a sleeping body, which would otherwise ignore
    // it.
    b->ApplyForceToCenter({force.x, force.y}, true);
}

void PhysicsCopy::Run::SetVelocity(int body, Vector2 v) {
    b2Body* b = impl_->bodies[static_cast<size_t>(body)];
    b->SetLinearVelocity({v.x, v.y});
    // A zero velocity leaves a sleeping body asleep.
    if (v.x != 0 || v.y != 0) b->SetAwake(true);
}

void PhysicsCopy::Run::Step(float dt) {
    Impl& m = *impl_;
    m.crossings.clear();
    m.world.Step(dt, Physics2D::velocityIterations, Physics2D::positionIterations);
    for (size_t i = 0; i < m.bodies.size(); ++i) {
        b2Body* b = m.bodies[i];
        // Friction follows the solver and skips sleeping bodies, which have no motion to slow.
        if (b->GetType() == b2_dynamicBody && b->IsEnabled() && b->IsAwake()) Rigidbody2D::StepTableFriction(*b, m.friction[i], dt);
    }
}

// Static, disabled and sleeping bodies count as resting, so a new Run is at rest until something
// is woken. Squares are compared to avoid a root, and spin uses the same limit as speed.
bool PhysicsCopy::Run::AtRest() const {
    for (b2Body* b : impl_->bodies) {
        if (b->GetType() != b2_dynamicBody || !b->IsEnabled() || !b->IsAwake()) continue;
        const b2Vec2& v = b->GetLinearVelocity();
        const float w = b->GetAngularVelocity();
        if (v.x * v.x + v.y * v.y >= Rigidbody2D::kRestSqrSpeed || w * w >= Rigidbody2D::kRestSqrSpeed) return false;
    }
    return true;
}

Vector2 PhysicsCopy::Run::position(int body) const {
    const b2Vec2& p = impl_->bodies[static_cast<size_t>(body)]->GetPosition();
    return {p.x, p.y};
}

Vector2 PhysicsCopy::Run::velocity(int body) const {
    const b2Vec2& v = impl_->bodies[static_cast<size_t>(body)]->GetLinearVelocity();
    return {v.x, v.y};
}

bool PhysicsCopy::Run::enabled(int body) const { return impl_->bodies[static_cast<size_t>(body)]->IsEnabled(); }

// The body stays in the list, so the other indices remain valid.
void PhysicsCopy::Run::Disable(int body) { impl_->bodies[static_cast<size_t>(body)]->SetEnabled(false); }

// The reference lives as long as the Run, but the next Step replaces its contents.
const std::vector<PhysicsCopy::Run::Crossing>& PhysicsCopy::Run::crossings() const { return impl_->crossings; }

} // namespace engine
