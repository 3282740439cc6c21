/*
 * Turns a list of points into thick strokes. Read or the setters fill positions_, and Draw maps
 * each point to pixels, joins it to the one before through DrawSegment and rounds the corners.
 * Nothing is kept between frames, so changed points, width or colour show at the next Draw.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/render/Renderer.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::SetPositionCount(int n) { positions_.resize(static_cast<size_t>(std::max(n, 0))); }

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) {
        spdlog::error("LineRenderer '{}': SetPosition({}) out of range (positionCount {})", name(), index,
                      positionCount());
        return;
    }
    positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::Read(PropertyReader& r) {
    ReadRenderable(r);
    width = r.Float("width", width);
    useWorldSpace = r.Bool("useWorldSpace", useWorldSpace);
    color_ = r.Col("color", color_);
    // Without a "positions" property the current points stay; with one they are replaced, and a
    // value that is not an array leaves the line empty.
    if (const Json* v = r.Raw("positions")) {
        positions_.clear();
        if (!v->is_array()) {
            r.Error("positions", "expected an array of [x,y,z] points");
            return;
        }
        for (size_t i = 0; i < v->size(); ++i) {
            const Json& p = (*v)[i];
            if (!p.is_array() || p.size() < 2 || p.size() > 3 ||
                !std::all_of(p.begin(), p.end(), [](const Json& n) { return n.is_number(); })) {
                r.Error("positions[" + std::to_string(i) + "]", "expected [x,y] or [x,y,z]");
                // A bad point is skipped and later ones move up: if the second of three is bad,
                // the third lands at index 1. The error names the index in the data.
                continue;
            }
            positions_.push_back({p[0].get<float>(), p[1].get<float>(), p.size() == 3 ? p[2].get<float>() : 0.f});
        }
    }
}

// A software rasteriser walks each triangle's bounding box, which for a long diagonal stroke is
// mostly empty; short pieces keep the boxes tight (on a GPU the extra triangles cost nothing).
void LineRenderer::DrawSegment(Renderer& renderer, Vector2 a, Vector2 b, float widthPx) {
    Vector2 d = b - a;
    float length = d.magnitude();
    // At 4 px wide a piece is max(32, 8) = 32 px, so a 100 px stroke gives ceil(3.125) = 4 pieces;
    // at 20 px wide it is 40 px, giving 3. The lower bound keeps a zero-length stroke from
    // dividing by zero below.
    int pieces = std::clamp(int(std::ceil(length / std::max(kPiecePx, widthPx * 2))), 1, 256);
    // Axis-aligned strokes are drawn as one rectangle anyway.
    if (std::abs(d.x) < 0.5f || std::abs(d.y) < 0.5f) pieces = 1;
    // Both ends are computed from `a` instead of being added up, so each piece starts exactly
    // where the last one ended.
    for (int k = 0; k < pieces; ++k)
        renderer.DrawLine(a + d * (float(k) / float(pieces)), a + d * (float(k + 1) / float(pieces)), widthPx, color_);
}

void LineRenderer::Draw(Renderer& renderer, const RenderView& view) {
    if (positions_.size() < 2 || color_.a <= 0 || width <= 0) return;
    float widthPx = view.ToPixels(width);
    Vector2 prev;
    for (size_t i = 0; i < positions_.size(); ++i) {
        // Local points are transformed at every draw, so the line follows its object.
        Vector3 w = useWorldSpace ? positions_[i] : transform().TransformPoint(positions_[i]);
        Vector2 p = view.ToPixels(w);
        if (i > 0) DrawSegment(renderer, prev, p, widthPx);
        // Round the inner joints; see-through lines skip them so the overlap does not show darker.
        if (i > 0 && i + 1 < positions_.size() && color_.a >= 1) renderer.FillCircle(p, widthPx * 0.5f, color_);
        prev = p;
    }
}

} // namespace engine
