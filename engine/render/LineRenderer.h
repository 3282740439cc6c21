// A polyline of constant width through `positions`, in world space or (useWorldSpace false) in
// the object's local space. Width is in world units and ignores the transform's scale.
#pragma once
#include "engine/core/Colorable.h"
#include "engine/render/Renderable.h"

#include <vector>

namespace engine {

class LineRenderer : public Renderable, public Colorable {
public:
    float width = 0.1f;
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows with points at the origin, or drops the last ones.
    void SetPositionCount(int n);
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }
    /// Out-of-range indexes are logged and ignored (zero for GetPosition).
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;

    Color color() const { return color_; }
    Color GetColor() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }

    void Read(PropertyReader& r) override;
    void Draw(Renderer& renderer, const RenderView& view) override;

private:
    static constexpr float kPiecePx = 32;
    void DrawSegment(Renderer& renderer, Vector2 a, Vector2 b, float widthPx);

    std::vector<Vector3> positions_;
    Color color_ = Color::White();
};

} // namespace engine
