/*
 * Mirrors the flag into the draw alpha of an optional graphic, 1 or 0. Clicks and setters go
 * through Set, while Read writes the flag directly and leaves the graphic for Awake to update.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Toggle);

void Toggle::Set(bool on, bool notify) {
    bool changed = on != on_;
    on_ = on;
    UpdateGraphic();
    if (changed && notify) onValueChanged.Invoke(on_);
}

void Toggle::SetGraphic(Graphic* g) {
    // Full alpha is restored, or a graphic released while off would stay invisible.
    if (Graphic* old = graphic_.get()) old->SetDrawAlpha(1);
    graphic_ = g;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic_.get()) g->SetDrawAlpha(on_ ? 1.f : 0.f);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!on_);
}

void Toggle::Awake() { UpdateGraphic(); }

void Toggle::Read(PropertyReader& r) {
    ReadSelectable(r);
    on_ = r.Bool("isOn", on_);
    r.Ref("graphic", graphic_, true);
    onValueChanged.persistent = ui::Actions::ReadCalls(r, "onValueChanged");
}

} // namespace engine
