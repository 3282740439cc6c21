#include "game/editor/DragFromAnywhere_LC.h"

#include "engine/core/ComponentRegistry.h"
#include "game/editor/Striker_LevelCreator.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::DragFromAnywhere_LC, DragFromAnywhere_LC, "DragFromAnywhere_LC");

namespace {
// The striker to pass a pointer to: none while it flies after a shot.
Striker_LevelCreator* Ready() {
    Striker_LevelCreator* s = Striker_LevelCreator::Instance();
    return s && !s->onUp ? s : nullptr;
}
} // namespace

void DragFromAnywhere_LC::OnPointerDown(const engine::PointerEventData& e) {
    if (auto* s = Ready()) {
        // A new press starts a new pull: a plain tap must not fire the previous shot again.
        s->diff = {};
        s->OnPointerDown(e);
    }
}
void DragFromAnywhere_LC::OnBeginDrag(const engine::PointerEventData& e) {
    if (auto* s = Ready()) s->OnBeginDrag(e);
}
void DragFromAnywhere_LC::OnDrag(const engine::PointerEventData& e) {
    if (auto* s = Ready()) s->OnDrag(e);
}
void DragFromAnywhere_LC::OnPointerUp(const engine::PointerEventData& e) {
    if (auto* s = Ready()) s->OnPointerUp(e);
}

} // namespace Carrom
