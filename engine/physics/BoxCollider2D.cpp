/*
 * Turns a size and the base class's offset into one four-cornered polygon, which Collider2D places
 * on a body. Setters rebuild through ShapeChanged, while Read only stores values.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider2D);

void BoxCollider2D::SetSize(Vector2 s) {
    size_ = {std::max(0.f, s.x), std::max(0.f, s.y)};
    ShapeChanged();
}

void BoxCollider2D::Read(PropertyReader& r) {
    Collider2D::Read(r);
    Vector2 s = r.Vec2("size", size_);
    // A negative side is reported and the previous size stays.
    if (s.x < 0 || s.y < 0) r.Error("size", "must not be negative");
    else size_ = s;
}

void BoxCollider2D::MakeShapes(Vector2 scale, std::vector<ColliderShape>& out) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Polygon;
    // Offset and size scale together: size (2, 1), offset (1, 0) and scale (2, 1) span x 0 to 4.
    const Vector2 h = size_ / 2, o = offset();
    const Vector2 corners[4] = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    for (int i = 0; i < 4; ++i) s.points[static_cast<size_t>(i)] = {corners[i].x * scale.x, corners[i].y * scale.y};
    s.count = 4;
    out.push_back(s);
}

} // namespace engine
