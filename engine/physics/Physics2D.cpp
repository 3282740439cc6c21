/*
 * Runs one lazily created Box2D world behind static functions and keeps the data they share in a
 * single State. While Box2D steps, the listener calls no component: it counts touching fixtures
 * per collider pair and queues events, which Deliver hands out once the loops over the bodies are
 * done. Overlap and ray queries bring the bodies up to date first, so they see moves made since
 * the last step. Bodies and colliders are listed by raw pointer, each knowing its own slot, so
 * they have to unregister before they are freed.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <array>

#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// The fixture's user data carries the collider's address; a null result is possible and callers
// skip such fixtures.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

/// One contact or trigger crossing, kept until the step is over.
struct Event {
    enum class Kind : unsigned char { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit } kind{};
    // Refs, because an earlier callback may destroy either collider before this event is
    // delivered.
    Ref<Collider2D> a, b;
    int count = 0;
    std::array<b2Vec2, b2_maxManifoldPoints> points{};
    std::array<float, b2_maxManifoldPoints> separations{};
    b2Vec2 normal{0, 0}; // from a to b
    b2Vec2 velA{0, 0}, velB{0, 0};
};

/// Touching collider pairs. Several shapes of one collider pair count as one contact.
struct Pair {
    Collider2D* a;
    Collider2D* b;
    // Number of fixture contacts now open between the two; the entry is removed when it drops to
    // 0.
    int count;
    // Fixed by the first contact, so an exit has the same kind as its enter.
    bool trigger;
};

class Listener final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
};

struct State {
    std::unique_ptr<b2World> world;
    b2Vec2 gravity{0, 0};
    Listener listener;
    // Here and in colliders, an entry's index_ equals its slot, so removal needs no search.
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Event> events;
    std::vector<Pair> pairs;
    Collision2D scratch;
    // Work list of the queries that return a single collider; they empty it before returning.
    std::vector<Collider2D*> found;
    // Components that lost their physics to Reset while still alive; rebuilt on the next use.
    std::vector<Ref<Rigidbody2D>> lostBodies;
    std::vector<Ref<Collider2D>> lostColliders;
    unsigned serial = 0;
};

// Never destroyed: components freed during static destruction still detach from it safely.
State& S() {
    static State* s = new State;
    return *s;
}

// Box2D may name the two fixtures in either order, so both are matched. The returned pointer is
// good only until pairs is next changed.
Pair* FindPair(Collider2D* a, Collider2D* b) {
    for (Pair& p : S().pairs)
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return &p;
    return nullptr;
}

// At a contact point the body's spin counts too: turning at 2 rad/s, a point 3 units to the right
// of the centre of mass gains 6 units per second upwards.
b2Vec2 VelocityAt(b2Body* body, const b2Vec2& p, bool hasPoint) {
    return hasPoint ? body->GetLinearVelocityFromWorldPoint(p) : body->GetLinearVelocity();
}

void Listener::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    // More fixtures of a pair that already touches only raise the count, so a collider made of two
    // boxes landing on a floor gives one enter.
    if (Pair* p = FindPair(a, b)) {
        ++p->count;
        return;
    }
    const bool trigger = fa->IsSensor() || fb->IsSensor();
    State& s = S();
    s.pairs.push_back({a, b, 1, trigger});
    Event e;
    e.kind = trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter;
    e.a = a;
    e.b = b;
    if (!trigger) {
        // Points and normal are copied now because the contact belongs to Box2D and changes as the
        // step goes on.
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.count = contact->GetManifold()->pointCount;
        e.normal = wm.normal;
        for (int i = 0; i < e.count; ++i) {
            e.points[static_cast<size_t>(i)] = wm.points[i];
            e.separations[static_cast<size_t>(i)] = wm.separations[i];
        }
    }
    // Read here because the solver may change the velocities once this callback returns. Triggers
    // have no points and use the plain linear velocity.
    e.velA = VelocityAt(fa->GetBody(), e.points[0], e.count > 0);
    e.velB = VelocityAt(fb->GetBody(), e.points[0], e.count > 0);
    s.events.push_back(std::move(e));
}

void Listener::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    // A pair removed by Forget is not found any more, so its end raises no exit.
    Pair* p = a && b ? FindPair(a, b) : nullptr;
    // With two fixture contacts open, the first end leaves the count at 1 and returns; the second
    // brings it to 0 and goes on to queue the exit.
    if (!p || --p->count > 0) return;
    State& s = S();
    Event e;
    e.kind = p->trigger ? Event::Kind::TriggerExit : Event::Kind::CollisionExit;
    e.a = p->a;
    e.b = p->b;
    // The pair may have been stored the other way round from this contact, so the bodies are
    // matched to p->a and not to fixture A.
    b2Body* ba = p->a == a ? fa->GetBody() : fb->GetBody();
    b2Body* bb = p->a == a ? fb->GetBody() : fa->GetBody();
    e.velA = ba->GetLinearVelocity();
    e.velB = bb->GetLinearVelocity();
    *p = s.pairs.back();
    // The last entry has just overwritten the ended one, so p describes another pair from here on;
    // that is why the event was filled first.
    s.pairs.pop_back();
    s.events.push_back(std::move(e));
}

template <class F>
class AabbQuery final : public b2QueryCallback {
public:
    explicit AabbQuery(F f) : f_(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        f_(fixture);
        // True asks Box2D for the next fixture; false would end the query.
        return true;
    }

private:
    F f_;
};

// Requires an existing world. Box2D compares enlarged bounding boxes, so f also receives near
// misses and has to make the exact test itself.
template <class F>
void QueryBox(const b2AABB& box, F f) {
    AabbQuery<F> q(std::move(f));
    S().world->QueryAABB(&q, box);
}

// A layer that got no number has the mask 0 and would fail the bit test even with all bits set, so
// All is checked separately. Otherwise one shared bit is enough: layer 3 has the bit 8 and passes
// the mask 10.
bool PassesMask(const Collider2D& c, int layerMask) {
    return layerMask == LayerMask::All || (layerMask & LayerMask::MaskOf(c.gameObject().layer())) != 0;
}

bool Passes(const Collider2D& c, const ContactFilter2D& f) {
    if (!f.useTriggers && c.isTrigger()) return false;
    if (f.useLayerMask && !PassesMask(c, f.layerMask)) return false;
    if (f.useDepth) {
        float z = c.transform().position().z;
        // Both bounds are inclusive: z = 2 passes a range of 2 to 5.
        if (z < f.minDepth || z > f.maxDepth) return false;
    }
    return true;
}

// A collider with several fixtures can be reported once for each, yet callers want it listed once.
void AddUnique(std::vector<Collider2D*>& out, Collider2D* c) {
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}

void PointHits(Vector2 p, int layerMask, std::vector<Collider2D*>& out) {
    out.clear();
    if (!S().world) return;
    const b2Vec2 q(p.x, p.y);
    b2AABB box;
    // The small margin gives the box some area for the broad phase; TestPoint on the exact point
    // then decides.
    box.lowerBound = q - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q + b2Vec2(1e-4f, 1e-4f);
    QueryBox(box, [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!c || (!Physics2D::queriesHitTriggers && c->isTrigger()) || !PassesMask(*c, layerMask)) return;
        if (f->TestPoint(q)) AddUnique(out, c);
    });
}

/// Calls fn on every enabled component of `obj`, stopping as soon as either collider is gone.
template <class F>
void CallComponents(GameObject& obj, const Ref<Collider2D>& self, const Ref<Collider2D>& other, F&& fn) {
    const auto& comps = obj.components();
    const size_t n = comps.size(); // components added by a callback wait for the next contact
    // The second condition covers a list that got shorter during a callback.
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        if (!self || !other || obj.destroyed()) return;
        Component* c = comps[i].get();
        if (c->destroyed() || !c->isActiveAndEnabled()) continue;
        fn(*c);
    }
}

void DeliverSide(const Event& e, bool selfIsA) {
    const Ref<Collider2D>& selfRef = selfIsA ? e.a : e.b;
    const Ref<Collider2D>& otherRef = selfIsA ? e.b : e.a;
    Collider2D* self = selfRef.get();
    Collider2D* other = otherRef.get();
    if (!self || !other) return;
    GameObject& selfObj = self->gameObject();
    // Held as a Ref because callbacks on the collider's own object run first and may destroy the
    // body's object.
    Ref<GameObject> bodyObj;
    // A collider on a child object also reports to the object holding the rigidbody. When both are
    // the same object bodyObj stays empty, so its components are not called twice.
    if (Rigidbody2D* rb = self->attachedRigidbody(); rb && &rb->gameObject() != &selfObj) bodyObj = &rb->gameObject();

    auto toAll = [&](auto&& fn) {
        CallComponents(selfObj, selfRef, otherRef, fn);
        if (GameObject* g = bodyObj.get()) CallComponents(*g, selfRef, otherRef, fn);
    };
    switch (e.kind) {
    case Event::Kind::TriggerEnter: toAll([&](Component& c) { c.OnTriggerEnter2D(*other); }); return;
    case Event::Kind::TriggerExit: toAll([&](Component& c) { c.OnTriggerExit2D(*other); }); return;
    default: break;
    }
    Collision2D& col = S().scratch;
    col.gameObject = &other->gameObject();
    col.collider = other;
    col.otherCollider = self;
    col.rigidbody = other->attachedRigidbody();
    col.otherRigidbody = self->attachedRigidbody();
    // Velocity of the receiver as seen from the other collider: if a moves at (3, 0) into a
    // resting b, a is told (3, 0) and b is told (-3, 0).
    const b2Vec2 rel = selfIsA ? e.velA - e.velB : e.velB - e.velA;
    col.relativeVelocity = {rel.x, rel.y};
    col.contacts.clear();
    const float sign = selfIsA ? -1.f : 1.f; // the normal points towards the receiver
    for (int i = 0; i < e.count; ++i) {
        const b2Vec2& p = e.points[static_cast<size_t>(i)];
        col.contacts.push_back({{p.x, p.y}, {e.normal.x * sign, e.normal.y * sign}, e.separations[static_cast<size_t>(i)]});
    }
    if (e.kind == Event::Kind::CollisionEnter) toAll([&](Component& c) { c.OnCollisionEnter2D(col); });
    else toAll([&](Component& c) { c.OnCollisionExit2D(col); });
}

void Deliver() {
    State& s = S();
    // Callbacks may switch colliders off, which ends contacts and appends exits: those are
    // delivered in the same pass. The cap only guards against callbacks that never settle.
    constexpr size_t kMaxEvents = 100000;
    size_t i = 0;
    for (; i < s.events.size() && i < kMaxEvents; ++i) {
        // Copied, because a callback can append to events and so move the storage a reference
        // would point into.
        Event e = s.events[i];
        DeliverSide(e, true);
        DeliverSide(e, false);
    }
    if (i == kMaxEvents) spdlog::warn("physics callbacks kept producing contacts; {} left undelivered", s.events.size() - i);
    s.events.clear();
}

} // namespace

b2World& Physics2D::world() {
    State& s = S();
    if (!s.world) {
        // Uses the gravity stored so far, so SetGravity also works before there is a world.
        s.world = std::make_unique<b2World>(s.gravity);
        s.world->SetContactListener(&s.listener);
    }
    return *s.world;
}

Vector2 Physics2D::gravity() { return {S().gravity.x, S().gravity.y}; }

void Physics2D::SetGravity(Vector2 g) {
    S().gravity.Set(g.x, g.y);
    if (S().world) S().world->SetGravity(S().gravity);
}

void Physics2D::RecoverLost() {
    State& s = S();
    if (s.lostBodies.empty() && s.lostColliders.empty()) return;
    // The lists are moved out first, so anything added to them while OnEnable runs does not
    // disturb these loops.
    auto bodies = std::move(s.lostBodies);
    auto colliders = std::move(s.lostColliders);
    s.lostBodies.clear();
    s.lostColliders.clear();
    // Bodies come before colliders. The attached_ test below then skips a collider that has become
    // attached in the meantime, which would otherwise be enabled twice.
    for (auto& r : bodies)
        if (Rigidbody2D* rb = r.get(); rb && !rb->destroyed() && rb->isActiveAndEnabled()) rb->OnEnable();
    for (auto& r : colliders)
        if (Collider2D* c = r.get(); c && !c->destroyed() && c->isActiveAndEnabled() && !c->attached_) c->OnEnable();
}

int Physics2D::bodyCount() { return S().world ? S().world->GetBodyCount() : 0; }

// The first serial is 1. Reset leaves the counter alone, so a lower serial still means older
// afterwards.
unsigned Physics2D::NextSerial() { return ++S().serial; }

void Physics2D::Register(Rigidbody2D& rb) {
    // An index of 0 or more means it is already listed, so a repeated call does nothing.
    if (rb.index_ >= 0) return;
    rb.index_ = static_cast<int>(S().bodies.size());
    S().bodies.push_back(&rb);
}

void Physics2D::Unregister(Rigidbody2D& rb) {
    auto& v = S().bodies;
    // Checks that the slot really holds rb, so an unlisted body or a stale index removes nothing.
    if (rb.index_ < 0 || rb.index_ >= static_cast<int>(v.size()) || v[static_cast<size_t>(rb.index_)] != &rb) return;
    // The last entry fills the gap: removing slot 1 of 4 moves the entry from slot 3 to slot 1, so
    // list order is not kept.
    v[static_cast<size_t>(rb.index_)] = v.back();
    v[static_cast<size_t>(rb.index_)]->index_ = rb.index_;
    v.pop_back();
    // Reset last, since the steps above still use it as the slot number.
    rb.index_ = -1;
}

void Physics2D::Register(Collider2D& c) {
    if (c.index_ >= 0) return;
    c.index_ = static_cast<int>(S().colliders.size());
    S().colliders.push_back(&c);
}

// Works like the body version; the move of the last entry is what SyncTransforms has to allow for
// when a collider re-attaches during its loop.
void Physics2D::Unregister(Collider2D& c) {
    auto& v = S().colliders;
    if (c.index_ < 0 || c.index_ >= static_cast<int>(v.size()) || v[static_cast<size_t>(c.index_)] != &c) return;
    v[static_cast<size_t>(c.index_)] = v.back();
    v[static_cast<size_t>(c.index_)]->index_ = c.index_;
    v.pop_back();
    c.index_ = -1;
}

void Physics2D::Forget(Collider2D& c) {
    // A freed collider must not be named by a pair that outlives it.
    auto& pairs = S().pairs;
    std::erase_if(pairs, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
}

void Physics2D::SyncTransforms() {
    State& s = S();
    // Comes first so that rebuilt components are already listed when the loops below run.
    RecoverLost();
    for (Rigidbody2D* rb : s.bodies) rb->SyncFromTransform();
    // Uses an index and rereads the size because SyncFromTransform can reorder the list. At slot 0
    // the step back wraps around and ++i returns it to 0.
    for (size_t i = 0; i < s.colliders.size(); ++i) {
        Collider2D* c = s.colliders[i];
        c->SyncFromTransform();
        // A re-parented collider re-attaches and moves to the end; look at its old slot again.
        if (s.colliders[i] != c) --i;
    }
}

void Physics2D::Simulate(float dt) {
    State& s = S();
    SyncTransforms();
    // Without a step, events queued earlier, such as exits from switched-off colliders, are still
    // delivered below.
    if (dt > 0 && s.world) {
        for (Rigidbody2D* rb : s.bodies) {
            if (!rb->moveTarget_ || !rb->body_) continue;
            const b2Vec2 to(rb->moveTarget_->x, rb->moveTarget_->y);
            // The body's own velocity is put aside, as the move borrows the velocity for this
            // step.
            rb->pendingVelocity_ = {rb->body_->GetLinearVelocity().x, rb->body_->GetLinearVelocity().y};
            // The speed that covers the distance in one step: 1 unit with dt 0.02 gives 50 units
            // per second. Moving this way instead of teleporting lets contacts act on the way.
            rb->body_->SetLinearVelocity((1.f / dt) * (to - rb->body_->GetPosition()));
        }
        s.world->Step(dt, velocityIterations, positionIterations);
        for (Rigidbody2D* rb : s.bodies) {
            if (rb->moveTarget_ && rb->body_) {
                rb->body_->SetLinearVelocity({rb->pendingVelocity_.x, rb->pendingVelocity_.y});
                rb->pendingVelocity_ = {};
            }
            // A move target lasts for one step, even when the body was missing.
            rb->moveTarget_.reset();
            // This and WriteBack follow the restore, so they see the body's own velocity and not
            // the one used for the move.
            rb->ApplyTableFriction(dt);
            rb->WriteBack();
        }
    }
    // Kept outside the loops above because callbacks may register or unregister bodies, which
    // would change the list being walked.
    Deliver();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 p, int layerMask) {
    SyncTransforms();
    std::vector<Collider2D*> out;
    PointHits(p, layerMask, out);
    // Lowest z first, then oldest: z 0 with serial 7 comes before z 1 with serial 2.
    std::stable_sort(out.begin(), out.end(), [](const Collider2D* x, const Collider2D* y) {
        float zx = x->transform().position().z, zy = y->transform().position().z;
        return zx != zy ? zx < zy : x->serial_ < y->serial_;
    });
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 p, int layerMask) {
    SyncTransforms();
    std::vector<Collider2D*>& hits = S().found;
    PointHits(p, layerMask, hits);
    Collider2D* best = nullptr;
    // Picks what would be first in OverlapPointAll, without sorting or allocating a new list.
    for (Collider2D* c : hits) {
        if (!best) {
            best = c;
            continue;
        }
        float zc = c->transform().position().z, zb = best->transform().position().z;
        if (zc < zb || (zc == zb && c->serial_ < best->serial_)) best = c;
    }
    hits.clear();
    return best;
}

int Physics2D::OverlapCollider(Collider2D& collider, const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
    results.clear();
    // Must run before fixtures_ is read, since syncing can re-attach the collider.
    SyncTransforms();
    if (!S().world || !collider.isActiveAndEnabled()) return 0;
    for (b2Fixture* mine : collider.fixtures_) {
        const b2Transform& xfA = mine->GetBody()->GetTransform();
        QueryBox(mine->GetAABB(0), [&](b2Fixture* f) {
            Collider2D* c = ColliderOf(f);
            if (!c || c == &collider) return;
            // Colliders sharing a rigidbody are parts of one body and do not count. Two colliders
            // without a body both hold null, so the first test lets them through.
            if (c->rigidbody_ && c->rigidbody_ == collider.rigidbody_) return;
            if (!Passes(*c, filter)) return;
            // Looked up before the exact shape test, which is then skipped for a collider already
            // found.
            if (std::find(results.begin(), results.end(), c) != results.end()) return;
            if (b2TestOverlap(mine->GetShape(), 0, f->GetShape(), 0, xfA, f->GetBody()->GetTransform())) results.push_back(c);
        });
    }
    // Box2D reports fixtures in the order of its tree; sorting by age makes the result repeatable.
    std::sort(results.begin(), results.end(), [](const Collider2D* x, const Collider2D* y) { return x->serial_ < y->serial_; });
    return static_cast<int>(results.size());
}

int Physics2D::OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
    results.clear();
    SyncTransforms();
    if (!S().world || radius <= 0) return 0;
    // The circle is only a test shape and never joins the world, so the query starts no contacts.
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf;
    xf.Set({center.x, center.y}, 0);
    b2AABB box;
    circle.ComputeAABB(&box, xf, 0);
    QueryBox(box, [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!c || !Passes(*c, filter)) return;
        if (std::find(results.begin(), results.end(), c) != results.end()) return;
        if (b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) results.push_back(c);
    });
    std::sort(results.begin(), results.end(), [](const Collider2D* x, const Collider2D* y) { return x->serial_ < y->serial_; });
    return static_cast<int>(results.size());
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    ContactFilter2D f;
    f.useTriggers = queriesHitTriggers;
    if (layerMask != AllLayers) f.SetLayerMask(layerMask);
    std::vector<Collider2D*>& hits = S().found;
    OverlapCircle(center, radius, f, hits);
    Collider2D* best = nullptr;
    // hits is ordered by serial and the comparison is strict, so the oldest collider wins at equal
    // z.
    for (Collider2D* c : hits)
        if (!best || c->transform().position().z < best->transform().position().z) best = c;
    hits.clear();
    return best;
}

// The point test at the origin comes first and also syncs the transforms, which the ray cast
// further down relies on.
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    RaycastHit2D hit;
    auto fill = [&hit](Collider2D* c) {
        hit.collider = c;
        hit.rigidbody = c->attachedRigidbody();
        hit.transform = &c->transform();
    };
    // A ray that starts inside a collider hits it at once.
    if (Collider2D* inside = OverlapPoint(origin, layerMask)) {
        fill(inside);
        hit.point = origin;
        hit.normal = -direction.normalized();
        return hit;
    }
    const float len = direction.magnitude();
    // Written as a negation so that a NaN distance is turned away as well.
    if (len < 1e-6f || !(distance > 0) || !S().world) return hit;
    // The default distance is infinite and would give an unusable end point, so the ray is cut at
    // 100000 units.
    const float reach = std::min(distance, 1e5f);
    const Vector2 dir = direction / len;
    const b2Vec2 p1(origin.x, origin.y), p2(origin.x + dir.x * reach, origin.y + dir.y * reach);

    class Closest final : public b2RayCastCallback {
    public:
        int mask;
        Collider2D* best = nullptr;
        b2Vec2 point{0, 0}, normal{0, 0};
        float fraction = 1;
        explicit Closest(int m) : mask(m) {}
        // Returning -1 ignores the fixture and leaves the ray as it is; returning frac shortens
        // the ray to this hit. After a hit at 0.6, one at 0.3 can still replace it but one at 0.8
        // cannot, so the last accepted hit is the closest.
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
            Collider2D* c = ColliderOf(f);
            if (!c || (!Physics2D::queriesHitTriggers && c->isTrigger()) || !PassesMask(*c, mask)) return -1;
            best = c;
            point = p;
            normal = n;
            fraction = frac;
            return frac;
        }
    } cb(layerMask);
    S().world->RayCast(&cb, p1, p2);
    if (!cb.best) return hit;
    fill(cb.best);
    hit.point = {cb.point.x, cb.point.y};
    hit.normal = {cb.normal.x, cb.normal.y};
    hit.fraction = cb.fraction;
    // The fraction refers to the shortened ray, so it is scaled by reach: 0.25 of 40 units is 10.
    hit.distance = cb.fraction * reach;
    return hit;
}

void Physics2D::Reset() {
    State& s = S();
    for (Rigidbody2D* rb : s.bodies) {
        // These pointers are dropped by hand because deleting the world below frees the bodies and
        // fixtures they point to.
        rb->body_ = nullptr;
        rb->attached_.clear();
        rb->index_ = -1;
        // Remembered as a Ref, so a body destroyed before the next sync is simply skipped by
        // RecoverLost.
        s.lostBodies.emplace_back(rb);
    }
    for (Collider2D* c : s.colliders) {
        c->fixtures_.clear();
        c->ownBody_ = nullptr;
        c->rigidbody_ = nullptr;
        c->attached_ = false;
        c->index_ = -1;
        s.lostColliders.emplace_back(c);
    }
    s.bodies.clear();
    s.colliders.clear();
    s.events.clear();
    s.pairs.clear();
    s.world.reset();
    s.gravity.Set(0, 0);
    velocityIterations = 8;
    positionIterations = 3;
    bounceThreshold = 1.0f;
    queriesHitTriggers = true;
}

} // namespace engine
