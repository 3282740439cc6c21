// Base of the world-space drawables (sprites, lines, particle bursts). Each frame the render pass
// draws every enabled one on an active object through the main camera, ordered by sortingOrder,
// then by world z from far to near (larger z first: the camera looks down +z), then by creation.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class PropertyReader;
class Renderer;

/// How world units land on the frame for one draw pass: the camera's view mapped onto the
/// renderer's pixels (origin top-left, y down, as the renderer draws).
struct RenderView {
    Vector2 cameraPosition;
    /// World units per pixel: 2 × orthographicSize / frame height.
    float unitsPerPixel = 0.01f;
    Vector2 framePx;

    static RenderView Of(const Camera& camera, int frameWidth, int frameHeight);

    Vector2 ToPixels(Vector3 world) const {
        return {(world.x - cameraPosition.x) / unitsPerPixel + framePx.x * 0.5f,
                framePx.y * 0.5f - (world.y - cameraPosition.y) / unitsPerPixel};
    }
    float ToPixels(float units) const { return units / unitsPerPixel; }
    /// Whether a circle of `radiusPx` about `centerPx` touches the frame (cheap culling).
    bool Overlaps(Vector2 centerPx, float radiusPx) const {
        return centerPx.x + radiusPx >= 0 && centerPx.x - radiusPx <= framePx.x && centerPx.y + radiusPx >= 0 &&
               centerPx.y - radiusPx <= framePx.y;
    }
};

class Renderable : public Component {
public:
    /// Lower orders draw first (further back).
    int sortingOrder = 0;

    /// Called by the render pass, in drawing order, for enabled renderables on active objects.
    virtual void Draw(Renderer& renderer, const RenderView& view) = 0;

protected:
    /// The properties every renderable shares ("sortingOrder").
    void ReadRenderable(PropertyReader& r);
};

} // namespace engine
