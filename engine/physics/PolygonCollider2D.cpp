/*
 * Checks a convex outline and cuts it into pieces small enough for Box2D. SetPoints and Read both
 * put new points through Check and keep them only if it returns an empty string; otherwise the
 * list is emptied, and MakeShapes then yields no shapes. MakeShapes applies offset and scale as it
 * builds, so the stored points stay as they were given.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PolygonCollider2D);

namespace {
constexpr size_t kMaxPoints = 256;
constexpr size_t kPiece = 8; // Box2D's vertex limit per convex shape
} // namespace

PolygonCollider2D::PolygonCollider2D() : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

std::string PolygonCollider2D::Check(const std::vector<Vector2>& pts) {
    const size_t n = pts.size();
    if (n < 3) return "needs at least 3 points";
    if (n > kMaxPoints) return "has more than " + std::to_string(kMaxPoints) + " points";
    for (const Vector2& p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "has a point that is not a finite number";
    // Convex and simple: every turn goes the same way and the turns add up to one full circle.
    int sign = 0;
    // `area` sums to twice the signed area and `turning` to the signed angle walked round the
    // outline. The default unit square gives 2 and four quarter turns, one full circle; a
    // clockwise outline gives the same sizes with a minus sign.
    double turning = 0, area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = pts[i], b = pts[(i + 1) % n], c = pts[(i + 2) % n];
        const Vector2 e1 = b - a, e2 = c - b;
        // An edge without length has no direction to measure a turn from. This finds neighbouring
        // duplicates only, including a last point equal to the first.
        if (e1.sqrMagnitude() < 1e-12f) return "repeats point " + std::to_string((i + 1) % n);
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        const double cross = static_cast<double>(e1.x) * e2.y - static_cast<double>(e1.y) * e2.x;
        const double dot = static_cast<double>(e1.x) * e2.x + static_cast<double>(e1.y) * e2.y;
        turning += std::atan2(cross, dot);
        if (std::fabs(cross) < 1e-9) continue; // collinear points are allowed
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return "is concave at point " + std::to_string((i + 1) % n);
        sign = s;
    }
    if (std::fabs(area) < 1e-9) return "has no area";
    // Turns that all go one way can still wind round twice: a five-pointed star drawn in one
    // stroke turns 5 × 144 = 720 degrees, not 360.
    if (std::fabs(std::fabs(turning) - 2 * 3.14159265358979) > 1e-3) return "crosses itself";
    return {};
}

bool PolygonCollider2D::SetPoints(std::vector<Vector2> pts) {
    if (std::string why = Check(pts); !why.empty()) {
        spdlog::error("polygon collider on '{}' {}; it has no shape now", name(), why);
        // The old outline is dropped as well, so a refused call does not leave the previous shape
        // in place.
        points_.clear();
        ShapeChanged();
        return false;
    }
    points_ = std::move(pts);
    ShapeChanged();
    return true;
}

void PolygonCollider2D::Read(PropertyReader& r) {
    Collider2D::Read(r);
    const Json* v = r.Raw("points");
    if (!v) return;
    std::vector<Vector2> pts;
    if (!v->is_array()) {
        r.Error("points", "expected an array of [x,y] points");
        points_.clear();
        return;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        const Json& p = (*v)[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            r.Error("points[" + std::to_string(i) + "]", "expected [x,y]");
            points_.clear();
            return;
        }
        pts.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    if (std::string why = Check(pts); !why.empty()) {
        r.Error("points", "the outline " + why + " (a polygon collider must be convex)");
        points_.clear();
        return;
    }
    points_ = std::move(pts);
}

void PolygonCollider2D::MakeShapes(Vector2 scale, std::vector<ColliderShape>& out) const {
    const size_t n = points_.size();
    if (n < 3) return;
    const Vector2 o = offset();
    // The offset is added before scaling, so it grows with the object: x 1 with offset 0.5 and
    // scale 2 lands at 3.
    auto at = [&](size_t i) { return Vector2{(points_[i].x + o.x) * scale.x, (points_[i].y + o.y) * scale.y}; };
    // A fan from point 0: pieces of up to 8 points, neighbours sharing an edge.
    for (size_t start = 1; start + 1 < n;) {
        // Point 0 takes one of the 8 places, leaving 7 for `start` to `end`. With 12 points the
        // first piece is 0 and 1..7, the second 0 and 7..11.
        const size_t end = std::min(start + kPiece - 2, n - 1);
        ColliderShape s;
        s.kind = ColliderShape::Kind::Polygon;
        s.points[0] = at(0);
        s.count = 1;
        for (size_t i = start; i <= end; ++i) s.points[static_cast<size_t>(s.count++)] = at(i);
        out.push_back(s);
        // The next piece begins at the last point of this one, so both have the edge from point 0
        // to it and no gap opens between them.
        start = end;
    }
}

} // namespace engine
