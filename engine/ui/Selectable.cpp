/*
 * Turns the interactable and pressed flags into a tint on the target graphic. Each handler updates
 * the flags and then calls ApplyTint, which works out the colour afresh from the current state, so
 * no earlier tint has to be remembered.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/PropertyReader.h"

namespace engine {

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    // Dropping the press keeps the widget from showing as pressed when it is made interactable
    // again.
    if (!v) pressed_ = false;
    ApplyTint();
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = target_.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    // The old graphic is looked up before target_ changes and set back to white; otherwise it
    // would keep its last state colour.
    if (Graphic* old = targetGraphic()) old->SetTint(Color::White());
    target_ = g;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic();
    if (!g || transition != Transition::ColorTint) return;
    // Disabled wins over pressed, and pressed over normal.
    Color c = !interactable_ ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
    float m = colors.colorMultiplier;
    // Channels are capped at 1, so 0.8 with a multiplier of 1.5 gives 1, not 1.2.
    g->SetTint({std::min(1.f, c.r * m), std::min(1.f, c.g * m), std::min(1.f, c.b * m), std::min(1.f, c.a * m)});
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Unlike a press, a release is accepted even when the widget is not interactable, so the
    // pressed state cannot stick.
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnEnable() { ApplyTint(); }
void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTint();
}
void Selectable::Start() { ApplyTint(); }

void Selectable::ReadSelectable(PropertyReader& r) {
    interactable_ = r.Bool("interactable", interactable_);
    std::string t = r.String("transition", "colorTint");
    if (t == "colorTint") transition = Transition::ColorTint;
    else if (t == "none") transition = Transition::None;
    else r.Error("transition", "expected \"colorTint\" or \"none\"");
    // The state colours are flat members: normalColor, pressedColor, disabledColor.
    colors.normalColor = r.Col("normalColor", colors.normalColor);
    colors.pressedColor = r.Col("pressedColor", colors.pressedColor);
    colors.disabledColor = r.Col("disabledColor", colors.disabledColor);
    colors.colorMultiplier = r.Float("colorMultiplier", colors.colorMultiplier);
    r.Ref("targetGraphic", target_, true);
}

} // namespace engine
