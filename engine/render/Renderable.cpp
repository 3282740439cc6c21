/*
 * Builds the camera-to-pixel mapping for a draw pass and reads the drawing order that renderables
 * share.
 */
#include "engine/render/Renderable.h"

#include "engine/core/PropertyReader.h"
#include "engine/render/Camera.h"

namespace engine {

RenderView RenderView::Of(const Camera& camera, int frameWidth, int frameHeight) {
    RenderView v;
    v.framePx = {float(std::max(frameWidth, 1)), float(std::max(frameHeight, 1))};
    Vector3 p = camera.transform().position();
    v.cameraPosition = {p.x, p.y};
    // Zero, negative or NaN sizes become 1e-6, keeping unitsPerPixel above zero because ToPixels
    // divides by it.
    float size = camera.orthographicSize > 1e-6f ? camera.orthographicSize : 1e-6f;
    v.unitsPerPixel = 2.f * size / v.framePx.y;
    return v;
}

void Renderable::ReadRenderable(PropertyReader& r) { sortingOrder = r.Int("sortingOrder", sortingOrder); }

} // namespace engine
