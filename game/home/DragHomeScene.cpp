/*
 * Hands pointer events on to the home striker, asking Ready before each one. A gesture is
 * therefore not guaranteed to arrive whole: if onUp goes up halfway, the remaining events are
 * dropped.
 */
#include "game/home/DragHomeScene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "game/home/StrikerHomeScene.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::DragHomeScene, DragHomeScene, "DragHomeScene");

void DragHomeScene::Read(engine::PropertyReader& r) { r.Ref("striker_HomeScene", striker_HomeScene); }

StrikerHomeScene* DragHomeScene::Ready() const {
    StrikerHomeScene* s = striker_HomeScene.get();
    // Null stands for both a missing striker and one in flight, so the handlers need a single
    // test.
    return s && !s->onUp ? s : nullptr;
}

void DragHomeScene::OnPointerDown(const engine::PointerEventData& e) {
    if (auto* s = Ready()) {
        // A new press starts a new pull: a plain tap must not fire the previous flick again.
        s->diff = {};
        s->OnPointerDown(e);
    }
}
void DragHomeScene::OnBeginDrag(const engine::PointerEventData& e) {
    if (auto* s = Ready()) s->OnBeginDrag(e);
}
void DragHomeScene::OnDrag(const engine::PointerEventData& e) {
    if (auto* s = Ready()) s->OnDrag(e);
}
void DragHomeScene::OnPointerUp(const engine::PointerEventData& e) {
    if (auto* s = Ready()) s->OnPointerUp(e);
}

} // namespace Carrom
