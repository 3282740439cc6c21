// A convex polygon given by its points in the object's frame. More than 8 points are split into
// several pieces that share edges; a concave or degenerate outline is refused with an error.
#pragma once
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();
    const std::vector<Vector2>& points() const { return points_; }
    /// False (with a logged reason, shape left empty) for fewer than 3 points, a concave or
    /// self-crossing outline, or one without area.
    bool SetPoints(std::vector<Vector2> pts);
    /// Empty when the outline is usable, else why not.
    static std::string Check(const std::vector<Vector2>& pts);
    void Read(PropertyReader& r) override;

protected:
    void MakeShapes(Vector2 scale, std::vector<ColliderShape>& out) const override;

private:
    std::vector<Vector2> points_;
};

} // namespace engine
