/*
 * Keeps a Box2D body matched to a component's settings and to its transform. The body is made on
 * enable and destroyed on disable; setters store their value and also pass it to the body if there
 * is one, and CreateBody uses the stored values. SyncFromTransform carries game moves into the
 * body and WriteBack carries physics moves out, with the transform's version number telling the
 * two apart. ApplyMass has to run again whenever shapes, body type or rotation lock change,
 * because Box2D then recomputes the mass.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertyReader.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody2D);

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
    }
}
constexpr float kMinMass = 1e-4f;
} // namespace

// Unlike DestroyBody, this does not attach the colliders anywhere else. The loop walks a copy of
// the list, so it holds even if Detach changes the original.
Rigidbody2D::~Rigidbody2D() {
    if (!body_) return;
    for (Collider2D* c : std::vector<Collider2D*>(attached_)) c->Detach();
    Physics2D::world().DestroyBody(body_);
    body_ = nullptr;
    Physics2D::Unregister(*this);
}

void Rigidbody2D::Read(PropertyReader& r) {
    if (r.Has("bodyType")) {
        std::string t = r.String("bodyType");
        if (t == "Dynamic") type_ = RigidbodyType2D::Dynamic;
        else if (t == "Kinematic") type_ = RigidbodyType2D::Kinematic;
        else if (t == "Static") type_ = RigidbodyType2D::Static;
        else r.Error("bodyType", "expected \"Dynamic\", \"Kinematic\" or \"Static\", not \"" + t + "\"");
    }
    // Reports a negative value and keeps the old one, whereas the drag setters turn a negative
    // into 0.
    auto nonNegative = [&r](const char* field, float& out) {
        float v = r.Float(field, out);
        if (v < 0) r.Error(field, "must not be negative");
        else out = v;
    };
    if (r.Has("mass")) {
        float m = r.Float("mass", mass_);
        // Written as !(m > 0) so that NaN is refused too. Tiny positive masses are raised to the
        // minimum: 0.00001 becomes 0.0001.
        if (!(m > 0)) r.Error("mass", "must be greater than 0");
        else mass_ = std::max(m, kMinMass);
    }
    useAutoMass_ = r.Bool("useAutoMass", useAutoMass_);
    nonNegative("linearDrag", linearDrag_);
    nonNegative("angularDrag", angularDrag_);
    nonNegative("tableFriction", tableFriction_);
    gravityScale_ = r.Float("gravityScale", gravityScale_);
    freezeRotation_ = r.Bool("freezeRotation", freezeRotation_);
    bullet_ = r.Bool("bullet", bullet_);
    // Read after "bullet", so this setting wins when both are given.
    if (r.Has("collisionDetection")) {
        std::string m = r.String("collisionDetection");
        if (m == "Continuous") bullet_ = true;
        else if (m == "Discrete") bullet_ = false;
        else r.Error("collisionDetection", "expected \"Discrete\" or \"Continuous\", not \"" + m + "\"");
    }
}

void Rigidbody2D::OnEnable() { CreateBody(); }

void Rigidbody2D::OnDisable() {
    DestroyBody();
    // A body switched off comes back at rest.
    pendingVelocity_ = {};
    pendingAngular_ = 0;
}

void Rigidbody2D::CreateBody() {
    if (body_) return;
    b2World& world = Physics2D::world();
    // Box2D does not allow bodies to be created while the world is stepping.
    if (world.IsLocked()) {
        spdlog::error("body on '{}' switched on during the physics step; ignored", name());
        return;
    }
    Transform& t = transform();
    Vector3 p = t.position();
    b2BodyDef def;
    def.type = ToB2(type_);
    def.position.Set(p.x, p.y);
    def.angle = t.rotation() * math::Deg2Rad;
    // Velocities set while there was no body take effect here.
    def.linearVelocity.Set(pendingVelocity_.x, pendingVelocity_.y);
    def.angularVelocity = pendingAngular_ * math::Deg2Rad;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.bullet = bullet_;
    body_ = world.CreateBody(&def);
    Physics2D::Register(*this);
    // The body has just taken the transform's pose, so the next sync must not see it as a move by
    // game code.
    syncedVersion_ = t.version();
    writtenAngle_ = def.angle;
    ApplyMass();
    // Colliders of this object and its children that were riding on another body (or on their
    // own static one) move onto this body.
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>())
        if (c->attached_ && c->rigidbody_ != this) {
            // Walks up from the collider to the first object with a live body. A child with a live
            // body of its own therefore keeps its colliders; one whose body is switched off is
            // passed over.
            GameObject* g = &c->gameObject();
            Rigidbody2D* nearest = nullptr;
            for (; g && !nearest; g = g->parentObject())
                if (auto* rb = g->GetComponent<Rigidbody2D>(); rb && rb->body_) nearest = rb;
            if (nearest == this) c->Attach();
        }
}

void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    // Remembers the colliders past their Detach, so that they can be attached again once this body
    // is gone.
    std::vector<Collider2D*> riders(attached_);
    for (Collider2D* c : riders) c->Detach();
    Physics2D::world().DestroyBody(body_);
    body_ = nullptr;
    Physics2D::Unregister(*this);
    // Colliders that stay on go to the next body up, or to static bodies of their own.
    for (Collider2D* c : riders)
        if (!c->destroyed() && !c->gameObject().destroyed() && c->isActiveAndEnabled()) c->Attach();
}

// Gives a dynamic body its mass. In auto mode the weight worked out from the shapes is stored in
// `mass_`; otherwise the shapes' result is scaled until it weighs `mass_`.
void Rigidbody2D::ApplyMass() {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    body_->ResetMassData();
    if (useAutoMass_) {
        mass_ = body_->GetMass();
        return;
    }
    b2MassData md;
    body_->GetMassData(&md);
    if (body_->GetFixtureList() && md.mass > 0) {
        // Inertia scales with mass and the centre stays put: shapes weighing 4 with inertia 2 and
        // a `mass_` of 1 give k = 0.25 and inertia 0.5.
        const float k = mass_ / md.mass;
        md.I *= k;
    } else {
        // Without shapes, or with weightless ones, there is nothing to scale. The mass sits at the
        // body's origin, and with zero inertia torques do not turn it.
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = mass_;
    body_->SetMassData(&md);
}

void Rigidbody2D::SyncFromTransform() {
    if (!body_) return;
    Transform& t = transform();
    const unsigned v = t.version();
    if (v == syncedVersion_) return;
    syncedVersion_ = v;
    const Vector3 p = t.position();
    const float deg = t.rotation();
    const b2Vec2& at = body_->GetPosition();
    float was = math::NormalizeDegrees(body_->GetAngle() * math::Rad2Deg);
    float turn = std::fabs(was - deg);
    // Takes the shorter way round: 359 and 1 degrees differ by 358 at first, then by 2.
    turn = std::min(turn, 360.f - turn);
    if (at.x == p.x && at.y == p.y && turn < 1e-4f) return; // a scale change only
    body_->SetTransform({p.x, p.y}, deg * math::Deg2Rad);
    // Noted as already written, so that WriteBack does not take this teleport for a turn made by
    // the solver.
    writtenAngle_ = body_->GetAngle();
    // Box2D does not simulate a sleeping body, so one that was moved has to be woken to react to
    // its new surroundings.
    if (type_ != RigidbodyType2D::Static) body_->SetAwake(true);
}

void Rigidbody2D::WriteBack() {
    if (!body_ || type_ == RigidbodyType2D::Static) return;
    Transform& t = transform();
    const b2Vec2& at = body_->GetPosition();
    const float angle = body_->GetAngle();
    const Vector3 p = t.position();
    const bool moved = at.x != p.x || at.y != p.y;
    // Compared in radians with the angle last written, not with the transform's degrees, where
    // rounding in the conversion could pass for a turn.
    const bool turned = angle != writtenAngle_;
    if (!moved && !turned) return;
    if (moved) t.SetPosition({at.x, at.y, p.z});
    if (turned) {
        t.SetRotation(angle * math::Rad2Deg);
        writtenAngle_ = angle;
    }
    // Must come after both writes: it takes in the version they produced, so the next sync does
    // not teleport the body to its own pose.
    syncedVersion_ = t.version();
    // Colliders on this same object share the transform and are brought up to its version. Those
    // on children, or marked dirty, keep their old number.
    for (Collider2D* c : attached_)
        if (&c->gameObject() == &gameObject() && !c->dirty_) c->syncedVersion_ = syncedVersion_;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    if (t == type_) return;
    type_ = t;
    if (!body_) return;
    if (Physics2D::world().IsLocked()) {
        spdlog::error("body type of '{}' changed during the physics step; ignored", name());
        return;
    }
    // Brings in a pending move by game code first, so the body changes type at the place the
    // transform shows.
    SyncFromTransform();
    body_->SetType(ToB2(t));
    ApplyMass();
    if (t != RigidbodyType2D::Static) body_->SetAwake(true);
}

void Rigidbody2D::SetMass(float m) {
    if (!(m > 0)) {
        spdlog::warn("mass of '{}' must be greater than 0, not {}", name(), m);
        return;
    }
    mass_ = std::max(m, kMinMass);
    // With auto mode left on, ApplyMass would overwrite the mass just set.
    useAutoMass_ = false;
    ApplyMass();
}

// Switching auto mode off keeps the last computed weight, since ApplyMass stored it in `mass_`.
void Rigidbody2D::SetUseAutoMass(bool on) {
    useAutoMass_ = on;
    // Densities are chosen per mode when the shapes are built.
    for (Collider2D* c : std::vector<Collider2D*>(attached_)) c->BuildFixtures();
    ApplyMass();
}

void Rigidbody2D::SetLinearDrag(float d) {
    linearDrag_ = std::max(0.f, d);
    if (body_) body_->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = std::max(0.f, d);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetGravityScale(float s) {
    gravityScale_ = s;
    if (body_) body_->SetGravityScale(s);
}

void Rigidbody2D::SetFreezeRotation(bool f) {
    freezeRotation_ = f;
    if (!body_) return;
    body_->SetFixedRotation(f); // resets the mass data
    ApplyMass();
}

void Rigidbody2D::SetBullet(bool b) {
    bullet_ = b;
    if (body_) body_->SetBullet(b);
}

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return pendingVelocity_;
    const b2Vec2& v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

// Without a body the velocity waits for the next CreateBody. OnDisable clears it, so it has to be
// set after switching off, not before.
void Rigidbody2D::SetVelocity(Vector2 v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * math::Rad2Deg : pendingAngular_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!body_) {
        pendingAngular_ = degreesPerSecond;
        return;
    }
    body_->SetAngularVelocity(degreesPerSecond * math::Deg2Rad);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddRelativeForce(Vector2 force, ForceMode2D mode) {
    if (!body_) return;
    SyncFromTransform(); // the axes of a body that game code just turned
    // Turns the force from the body's axes to the world's: on a body turned by 90 degrees, (1, 0)
    // becomes (0, 1).
    const b2Vec2 w = body_->GetWorldVector({force.x, force.y});
    AddForce({w.x, w.y}, mode);
}

// Torque is scaled to match spin in degrees: an impulse of 90 on a body with inertia 1 adds 90
// degrees per second.
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque * math::Deg2Rad, true);
    else body_->ApplyTorque(torque * math::Deg2Rad, true);
}

Vector2 Rigidbody2D::position() const {
    if (!body_) {
        Vector3 p = transform().position();
        return {p.x, p.y};
    }
    // Reading can teleport the body: a transform change not yet taken over is applied first, which
    // is why the const is cast away.
    const_cast<Rigidbody2D*>(this)->SyncFromTransform();
    const b2Vec2& p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (!body_) return transform().rotation();
    const_cast<Rigidbody2D*>(this)->SyncFromTransform();
    return math::NormalizeDegrees(body_->GetAngle() * math::Rad2Deg);
}

// A static or absent body is placed at once through its transform. Otherwise the target is stored,
// and a later call before it is used replaces it.
void Rigidbody2D::MovePosition(Vector2 p) {
    if (!body_ || type_ == RigidbodyType2D::Static) {
        Vector3 at = transform().position();
        transform().SetPosition({p.x, p.y, at.z});
        return;
    }
    moveTarget_ = p;
    body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

bool Rigidbody2D::IsAtRest(float maxSqrSpeed) const {
    if (!body_ || type_ == RigidbodyType2D::Static) return true;
    const b2Vec2& v = body_->GetLinearVelocity();
    const float w = body_->GetAngularVelocity();
    // Both speeds are squared and must each pass, spin in radians per second. The default limit is
    // a speed of about 0.00001.
    return v.x * v.x + v.y * v.y < maxSqrSpeed && w * w < maxSqrSpeed;
}

void Rigidbody2D::ApplyTableFriction(float dt) {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    StepTableFriction(*body_, tableFriction_, dt);
}

// Takes a fixed amount off the speed and keeps the direction. With accel 2 and dt 0.02, dv is
// 0.04: speed 1 becomes 0.96, while 0.03 becomes 0, since subtracting further would send the body
// backwards.
void Rigidbody2D::StepTableFriction(b2Body& body, float accel, float dt) {
    if (accel <= 0) return;
    const float dv = accel * dt;
    b2Vec2 v = body.GetLinearVelocity();
    const float speed = v.Length();
    if (speed > 0) body.SetLinearVelocity(speed <= dv ? b2Vec2_zero : ((speed - dv) / speed) * v);
    const float w = body.GetAngularVelocity();
    // The same dv is used for spin, and copysign makes it work against either direction.
    if (w != 0) body.SetAngularVelocity(std::fabs(w) <= dv ? 0.f : w - std::copysign(dv, w));
}

// False without a body, so IsSleeping is true for a component that is switched off.
bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

} // namespace engine
