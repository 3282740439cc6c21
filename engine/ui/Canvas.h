// A root of UI elements drawn over the world, scaled from a reference resolution: the canvas
// covers the whole screen and its units are reference pixels scaled by
// exp(lerp(log(w / refW), log(h / refH), matchWidthOrHeight)).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher orders draw later (on top) and are hit first.
    int sortingOrder = 0;
    Vector2 referenceResolution{1080, 1920};
    /// 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.5f;

    /// The camera of a camera-mode canvas; nullptr for overlays (drawn over everything).
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* c);

    /// Screen pixels per canvas unit for a screen of w × h px.
    float ScaleFor(float screenWidth, float screenHeight) const;
    /// Screen pixels per canvas unit now.
    float scaleFactor() const;
    /// The canvas's size in its own units (the screen divided by the scale).
    Vector2 size() const;

    /// Whether this canvas is a root (no canvas above it); nested canvases act as plain elements.
    bool isRootCanvas() const;

    void Read(PropertyReader& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Camera> camera_;
};

} // namespace engine
