/*
 * Keeps a collider's Box2D fixtures in step with its properties and transform. Enabling attaches
 * it to the nearest usable Rigidbody2D or to a static body it creates, and BuildFixtures then
 * turns the pieces from the subclass's MakeShapes into fixtures on that body. Setters rebuild at
 * once, or set dirty_ while the world is locked, and SyncFromTransform later catches up with that
 * flag and with moves, scaling and re-parenting. The built* fields remember what the current
 * fixtures were made from, so a sync can tell whether they still fit.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/PropertyReader.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// Below this a shape has collapsed (scaled to nothing) and is left out.
constexpr float kMinRadius = 1e-4f;
constexpr float kMinArea = 1e-6f;
constexpr float kPlacementTolerance = 1e-4f;

Vector2 Rotate(Vector2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Shoelace sum; the absolute value makes the winding irrelevant. A unit square sums to 2 and gives
// 1.
float PolygonArea(const b2Vec2* p, int n) {
    float a = 0;
    for (int i = 0; i < n; ++i) a += b2Cross(p[i], p[(i + 1) % n]);
    return 0.5f * std::fabs(a);
}

/// Box2D merges points closer than half a slop; fewer than 3 left would break its hull.
bool UsablePolygon(const b2Vec2* p, int n) {
    int distinct = 0;
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < n; ++i) {
        bool unique = true;
        // Compares with earlier points only, so the first point of a cluster still counts as
        // distinct.
        for (int j = 0; j < i; ++j)
            if (b2DistanceSquared(p[i], p[j]) < weld * weld) unique = false;
        if (unique) ++distinct;
    }
    // The area test also rejects three or more distinct points lying on one line.
    return distinct >= 3 && PolygonArea(p, n) > kMinArea;
}

// Starts at the object itself. A disabled or destroyed body does not end the search, so a parent
// further up can still carry the collider.
Rigidbody2D* NearestBody(GameObject& obj) {
    for (GameObject* g = &obj; g; g = g->parentObject())
        if (Rigidbody2D* rb = g->GetComponent<Rigidbody2D>(); rb && rb->isActiveAndEnabled() && !rb->destroyed() &&
                                                              !g->destroyed())
            return rb;
    return nullptr;
}

// One buffer shared by all colliders to save allocations; its contents last only until the next
// BuildFixtures.
std::vector<ColliderShape>& ShapeScratch() {
    static std::vector<ColliderShape> v;
    return v;
}

} // namespace

Collider2D::~Collider2D() {
    if (attached_) Detach();
    Physics2D::Forget(*this);
}

void Collider2D::Read(PropertyReader& r) {
    isTrigger_ = r.Bool("isTrigger", isTrigger_);
    offset_ = r.Vec2("offset", offset_);
    float d = r.Float("density", density_);
    if (d < 0) r.Error("density", "must not be negative");
    else density_ = d;
    PhysicsMaterial2D::Read(r, "material", material_);
}

void Collider2D::OnEnable() { Attach(); }

void Collider2D::OnDisable() {
    if (attached_) Detach();
}

void Collider2D::SetTrigger(bool t) {
    if (t == isTrigger_) return;
    isTrigger_ = t;
    ShapeChanged();
}

void Collider2D::SetOffset(Vector2 o) {
    offset_ = o;
    ShapeChanged();
}

void Collider2D::SetDensity(float d) {
    density_ = std::max(0.f, d);
    ShapeChanged();
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& m) {
    material_ = m;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    // A detached collider just keeps the new values, and Attach builds from them later.
    if (!attached_) return;
    // Box2D does not allow fixtures to be created or destroyed while the world is stepping.
    if (Physics2D::world().IsLocked()) {
        dirty_ = true; // rebuilt by the next sync
        return;
    }
    BuildFixtures();
}

// An attached collider has either a rigidbody_ or an ownBody_, never both; a detached one has
// neither and gets null.
b2Body* Collider2D::body() const { return rigidbody_ ? rigidbody_->body_ : ownBody_; }

void Collider2D::Attach() {
    if (attached_) Detach();
    b2World& world = Physics2D::world();
    if (world.IsLocked()) {
        spdlog::error("collider on '{}' switched on during the physics step; ignored", name());
        return;
    }
    // Given once, at the first attach, and kept through later disabling and enabling.
    if (serial_ == 0) serial_ = Physics2D::NextSerial();
    Physics2D::Register(*this);
    attached_ = true;
    // A Rigidbody2D that has no Box2D body yet cannot carry fixtures, so the collider takes a
    // static body instead.
    if (Rigidbody2D* rb = NearestBody(gameObject()); rb && rb->body_) {
        rb->SyncFromTransform();
        rigidbody_ = rb;
        rb->attached_.push_back(this);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        Vector3 p = transform().position();
        def.position.Set(p.x, p.y);
        def.angle = transform().rotation() * math::Deg2Rad;
        ownBody_ = world.CreateBody(&def);
    }
    builtParent_ = transform().parent();
    // Recording the version before building lets the next sync return early if nothing has moved.
    syncedVersion_ = transform().version();
    BuildFixtures();
}

void Collider2D::Detach() {
    // Must come first: body() finds the fixtures' owner through the two pointers cleared below.
    DestroyFixtures();
    if (ownBody_) {
        Physics2D::world().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    if (rigidbody_) {
        auto& list = rigidbody_->attached_;
        // Leaves the list before ApplyMass, so the body's mass is worked out without this
        // collider.
        std::erase(list, this);
        if (rigidbody_->body_) rigidbody_->ApplyMass();
        rigidbody_ = nullptr;
    }
    attached_ = false;
    dirty_ = false;
    Physics2D::Unregister(*this);
}

void Collider2D::DestroyFixtures() {
    b2Body* b = body();
    if (b)
        for (b2Fixture* f : fixtures_) b->DestroyFixture(f);
    fixtures_.clear();
}

void Collider2D::BuildFixtures() {
    DestroyFixtures();
    dirty_ = false;
    b2Body* b = body();
    if (!b) return;

    Transform& t = transform();
    Vector3 ls = t.lossyScale();
    builtScale_ = {ls.x, ls.y};
    // Stays zero when the fixtures sit on the object's own body, since both frames are then the
    // same.
    builtPos_ = {};
    builtAngle_ = 0;
    if (rigidbody_ && &rigidbody_->gameObject() != &gameObject()) {
        // Placement in the parent body's frame, from the two transforms.
        Transform& bt = rigidbody_->transform();
        Vector3 d = t.position() - bt.position();
        // Undoes the body's rotation: with the body at (1, 0) turned 90 degrees and the collider
        // at (1, 2), the offset (0, 2) becomes (2, 0).
        builtPos_ = Rotate({d.x, d.y}, -bt.rotation() * math::Deg2Rad);
        builtAngle_ = math::NormalizeDegrees(t.rotation() - bt.rotation()) * math::Deg2Rad;
    }

    std::vector<ColliderShape>& shapes = ShapeScratch();
    shapes.clear();
    MakeShapes(builtScale_, shapes);

    b2FixtureDef def;
    def.friction = material_.friction;
    def.restitution = material_.bounciness;
    def.restitutionThreshold = Physics2D::bounceThreshold;
    def.isSensor = isTrigger_;
    // Triggers add no mass; a body with a set mass only needs the densities' proportions.
    def.density = isTrigger_ ? 0.f : (rigidbody_ && !rigidbody_->useAutoMass() ? std::max(density_, 1e-3f) : density_);
    // IsTouching reads this pointer back to learn which collider a fixture belongs to.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    const bool placed = builtAngle_ != 0 || builtPos_.x != 0 || builtPos_.y != 0;
    for (const ColliderShape& s : shapes) {
        if (s.kind == ColliderShape::Kind::Circle) {
            // Written as a negated comparison so that a NaN radius is skipped too.
            if (!(s.radius >= kMinRadius)) continue;
            b2CircleShape c;
            Vector2 at = placed ? Rotate(s.center, builtAngle_) + builtPos_ : s.center;
            c.m_p.Set(at.x, at.y);
            c.m_radius = s.radius;
            def.shape = &c;
            // CreateFixture clones the shape, so the local one may go out of scope.
            fixtures_.push_back(b->CreateFixture(&def));
        } else {
            std::array<b2Vec2, b2_maxPolygonVertices> pts;
            const int n = std::min(s.count, static_cast<int>(b2_maxPolygonVertices));
            for (int i = 0; i < n; ++i) {
                Vector2 q = s.points[static_cast<size_t>(i)];
                if (placed) q = Rotate(q, builtAngle_) + builtPos_;
                pts[static_cast<size_t>(i)].Set(q.x, q.y);
            }
            if (!UsablePolygon(pts.data(), n)) continue;
            b2PolygonShape poly;
            poly.Set(pts.data(), n);
            def.shape = &poly;
            fixtures_.push_back(b->CreateFixture(&def));
        }
    }
    // Runs once after the loop, and also when every piece was skipped, because the old fixtures
    // are gone by then.
    if (rigidbody_) rigidbody_->ApplyMass();
}

void Collider2D::SyncFromTransform() {
    if (!attached_) return;
    Transform& t = transform();
    const unsigned v = t.version();
    if (v == syncedVersion_ && !dirty_) return;
    syncedVersion_ = v;
    // A new parent can mean a different carrying body, so Attach detaches, searches again and
    // rebuilds everything.
    if (t.parent() != builtParent_) {
        Attach();
        return;
    }
    if (dirty_) {
        // Returning after the rebuild would skip the move below, so the static body is placed here
        // first.
        if (ownBody_) {
            Vector3 p = t.position();
            ownBody_->SetTransform({p.x, p.y}, t.rotation() * math::Deg2Rad);
        }
        BuildFixtures();
        return;
    }
    if (ownBody_) {
        Vector3 p = t.position();
        const float angle = t.rotation() * math::Deg2Rad;
        const b2Vec2& at = ownBody_->GetPosition();
        // Moving a static body carries its fixtures along, so position and angle alone need no
        // rebuild. An unchanged pose is not set again.
        if (at.x != p.x || at.y != p.y || ownBody_->GetAngle() != angle) ownBody_->SetTransform({p.x, p.y}, angle);
    }
    Vector3 ls = t.lossyScale();
    bool rebuild = ls.x != builtScale_.x || ls.y != builtScale_.y;
    // A collider on a parent's body has its placement baked into the fixtures, so moving relative
    // to that body requires a rebuild.
    if (!rebuild && rigidbody_ && &rigidbody_->gameObject() != &gameObject()) {
        Transform& bt = rigidbody_->transform();
        Vector3 d = t.position() - bt.position();
        Vector2 pos = Rotate({d.x, d.y}, -bt.rotation() * math::Deg2Rad);
        float angle = math::NormalizeDegrees(t.rotation() - bt.rotation()) * math::Deg2Rad;
        float da = std::fabs(angle - builtAngle_);
        // Takes the shorter way round: 179 and -179 degrees differ by 358, which becomes 2.
        da = std::min(da, 2 * b2_pi - da);
        // The tolerance keeps rounding in the recomputed placement from forcing a rebuild whenever
        // body and child move together.
        rebuild = (pos - builtPos_).magnitude() > kPlacementTolerance || da > kPlacementTolerance;
    }
    if (rebuild) BuildFixtures();
}

bool Collider2D::OverlapPoint(Vector2 p) const {
    if (!attached_ || !isActiveAndEnabled()) return false;
    // Syncing may replace the fixtures, which a const method could not do, and must finish before
    // the loop over fixtures_.
    auto* self = const_cast<Collider2D*>(this);
    if (rigidbody_) rigidbody_->SyncFromTransform();
    self->SyncFromTransform(); // a scale set this frame counts already
    const b2Vec2 q(p.x, p.y);
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(q)) return true;
    return false;
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
    return Physics2D::OverlapCollider(*this, filter, results);
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    b2Body* b = body();
    if (!b || fixtures_.empty()) return false;
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        // Box2D lists a contact as soon as the bounding boxes overlap, before the shapes
        // themselves touch.
        if (!c->IsTouching()) continue;
        auto* a = reinterpret_cast<const Collider2D*>(c->GetFixtureA()->GetUserData().pointer);
        auto* o = reinterpret_cast<const Collider2D*>(c->GetFixtureB()->GetUserData().pointer);
        // The list covers the whole body, including its other colliders, and Box2D may put either
        // side first, so both orders are checked.
        if ((a == this && o == &other) || (a == &other && o == this)) return true;
    }
    return false;
}

Rect Collider2D::bounds() const {
    b2Body* b = body();
    if (!b || fixtures_.empty()) {
        Vector3 p = transform().position();
        return {p.x, p.y, 0, 0};
    }
    const b2Transform& xf = b->GetTransform();
    // Starts inside out, so the first point or circle replaces both corners.
    b2Vec2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
    for (b2Fixture* f : fixtures_) {
        const b2Shape* s = f->GetShape();
        if (s->GetType() == b2Shape::e_circle) {
            auto* c = static_cast<const b2CircleShape*>(s);
            // Only the centre needs transforming, as rotation leaves a circle's extent unchanged.
            b2Vec2 at = b2Mul(xf, c->m_p);
            lo = b2Min(lo, at - b2Vec2(c->m_radius, c->m_radius));
            hi = b2Max(hi, at + b2Vec2(c->m_radius, c->m_radius));
        } else {
            // The polygon's own outline, without Box2D's thin skin.
            auto* poly = static_cast<const b2PolygonShape*>(s);
            for (int i = 0; i < poly->m_count; ++i) {
                // Corners are measured after rotation, so a unit box turned 45 degrees reports
                // sides of about 1.41.
                b2Vec2 at = b2Mul(xf, poly->m_vertices[i]);
                lo = b2Min(lo, at);
                hi = b2Max(hi, at);
            }
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace engine
