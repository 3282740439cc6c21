/*
 * Works out how canvas units map to screen pixels and which camera a canvas uses. Canvases join
 * UILayout's list on construction and leave it on destruction, while enabling, disabling and
 * reading data mark the layout dirty. Scale and size are computed from the current screen size on
 * each call, so nothing is cached here.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILayout.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);

Canvas::Canvas() { UILayout::AddCanvas(this); }
Canvas::~Canvas() { UILayout::RemoveCanvas(this); }

Camera* Canvas::worldCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    // Falls back to the main camera when none is set or the one set is gone.
    if (Camera* c = camera_.get()) return c;
    return Camera::main();
}

void Canvas::SetWorldCamera(Camera* c) { camera_ = c; }

float Canvas::ScaleFor(float w, float h) const {
    // The logarithms and divisions below need positive sizes.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    float m = math::Clamp01(matchWidthOrHeight);
    // With a 1080 x 1920 reference, a 2160 x 1920 screen and a match of 0.5, the ratios 2 and 1
    // blend to a scale of about 1.414.
    float lw = std::log(w / referenceResolution.x), lh = std::log(h / referenceResolution.y);
    return std::exp(math::Lerp(lw, lh, m));
}

float Canvas::scaleFactor() const {
    Vector2 s = UILayout::ScreenSize();
    return ScaleFor(s.x, s.y);
}

Vector2 Canvas::size() const {
    Vector2 s = UILayout::ScreenSize();
    return s / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject().parentObject(); g; g = g->parentObject())
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

void Canvas::Read(PropertyReader& r) {
    std::string mode = r.String("renderMode", "overlay");
    if (mode == "overlay") renderMode = RenderMode::ScreenSpaceOverlay;
    else if (mode == "camera") renderMode = RenderMode::ScreenSpaceCamera;
    else r.Error("renderMode", "expected \"overlay\" or \"camera\"");
    sortingOrder = r.Int("sortingOrder", sortingOrder);
    referenceResolution = r.Vec2("referenceResolution", referenceResolution);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        r.Error("referenceResolution", "expected two positive numbers");
        referenceResolution = {1080, 1920};
    }
    matchWidthOrHeight = math::Clamp01(r.Float("matchWidthOrHeight", matchWidthOrHeight));
    r.Ref("worldCamera", camera_, true);
    UILayout::MarkDirty();
}

void Canvas::OnEnable() { UILayout::MarkDirty(); }
void Canvas::OnDisable() { UILayout::MarkDirty(); }

} // namespace engine
