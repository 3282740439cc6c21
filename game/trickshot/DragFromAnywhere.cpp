#include "game/trickshot/DragFromAnywhere.h"

#include "engine/core/ComponentRegistry.h"
#include "game/trickshot/Striker.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::DragFromAnywhere, DragFromAnywhere, "DragFromAnywhere");

namespace {
/// The striker to pass events to: present, and not in the middle of a shot.
Striker* OpenStriker() {
    Striker* s = Striker::Instance();
    return s && !s->onUp ? s : nullptr;
}
} // namespace

void DragFromAnywhere::OnPointerDown(const engine::PointerEventData& e) {
    if (Striker* s = OpenStriker()) s->OnPointerDown(e);
}
void DragFromAnywhere::OnBeginDrag(const engine::PointerEventData& e) {
    if (Striker* s = OpenStriker()) s->OnBeginDrag(e);
}
void DragFromAnywhere::OnDrag(const engine::PointerEventData& e) {
    if (Striker* s = OpenStriker()) s->OnDrag(e);
}
void DragFromAnywhere::OnPointerUp(const engine::PointerEventData& e) {
    if (Striker* s = OpenStriker()) s->OnPointerUp(e);
}

} // namespace Carrom
