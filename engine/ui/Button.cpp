/*
 * Fires onClick for a pointer click while the button is interactable, and reads the calls bound to
 * it from data.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::Read(PropertyReader& r) {
    ReadSelectable(r);
    onClick.persistent = ui::Actions::ReadCalls(r, "onClick");
}

} // namespace engine
