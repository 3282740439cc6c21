/*
 * Describes a single circle from a radius and the base class's offset; Collider2D turns it into a
 * fixture.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CircleCollider2D);

void CircleCollider2D::SetRadius(float r) {
    radius_ = std::max(0.f, r);
    ShapeChanged();
}

void CircleCollider2D::Read(PropertyReader& r) {
    Collider2D::Read(r);
    float v = r.Float("radius", radius_);
    if (v < 0) r.Error("radius", "must not be negative");
    else radius_ = v;
}

void CircleCollider2D::MakeShapes(Vector2 scale, std::vector<ColliderShape>& out) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.center = {offset().x * scale.x, offset().y * scale.y};
    // The absolute values keep a mirrored object's radius positive: 0.5 at scale (-2, 1) gives 1,
    // while the centre does flip.
    s.radius = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
    out.push_back(s);
}

} // namespace engine
