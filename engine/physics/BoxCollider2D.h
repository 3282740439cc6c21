// An axis-aligned box in the object's frame (it turns with the object), size scaled per axis.
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s);
    void Read(PropertyReader& r) override;

protected:
    void MakeShapes(Vector2 scale, std::vector<ColliderShape>& out) const override;

private:
    Vector2 size_{1, 1};
};

} // namespace engine
