// Base of the drawn UI elements (Image, Text): a colour with alpha, whether it takes pointer hits,
// and a tint the selectable widgets set for their state (pressed, disabled) on top of the colour.
#pragma once
#include "engine/core/Colorable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Renderer;
class RectTransform;

class Graphic : public Component, public Colorable {
public:
    Color color() const { return color_; }
    Color GetColor() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }

    /// Takes pointer hits (the raycaster returns the topmost such graphic under a point).
    bool raycastTarget = true;

    /// Multiplies the colour when drawn; set by buttons and other widgets for their state.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    /// Extra alpha when drawn (a toggle's check mark fades with it); 1 by default.
    float drawAlpha() const { return drawAlpha_; }
    void SetDrawAlpha(float a) { drawAlpha_ = a; }
    Color drawColor() const {
        Color c = color_ * tint_;
        c.a *= drawAlpha_;
        return c;
    }

    Graphic();
    ~Graphic() override;
    RectTransform* rectTransform() const;

    /// Called by the canvas pass in drawing order. `screenHeight` converts the element's
    /// bottom-left screen rect to the renderer's top-left pixels.
    virtual void DrawGraphic(Renderer& renderer, float canvasScale, int screenHeight) = 0;

protected:
    void ReadGraphic(PropertyReader& r);
    /// A bottom-left screen rectangle in the renderer's top-left pixels.
    static Rect ToRenderer(Rect screen, int screenHeight) {
        return {screen.x, static_cast<float>(screenHeight) - screen.y - screen.height, screen.width, screen.height};
    }

    Color color_ = Color::White();
    Color tint_ = Color::White();
    float drawAlpha_ = 1;
};

} // namespace engine
