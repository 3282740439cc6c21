// A circle; its radius grows with the larger of the transform's x and y scale.
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    void Read(PropertyReader& r) override;

protected:
    void MakeShapes(Vector2 scale, std::vector<ColliderShape>& out) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
