/*
 * Keeps the handle and the striker at the same x from both sides: a drag moves the handle and
 * takes the striker along, while outside test mode the per-frame update brings the handle to
 * wherever the striker is.
 */
#include "game/editor/MoveStriker.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "game/editor/LevelCreate.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::MoveStriker, MoveStriker, "MoveStriker");

void MoveStriker::Read(engine::PropertyReader& r) {
    LevelCreatorObject::Read(r);
    r.Ref("Striker", Striker, true);
    limit = r.Float("limit", limit);
}

void MoveStriker::Init() {
    if (!moveStriker) moveStriker = this;
    y = transform().position().y;
    zero = {0, 0, 0};
    str = "move";
    StartRoutine(FindStrikerLater());
}

engine::Routine MoveStriker::FindStrikerLater() {
    co_await engine::WaitForSeconds{0.2f};
    // A striker set before the wait ends is kept.
    if (!Striker) FindStriker();
}

void MoveStriker::FindStriker() {
    LevelCreate* lc = LevelCreate::LC();
    if (!lc || !lc->LevelObject) return;
    if (engine::Transform* t = lc->LevelObject->transform().Find("Striker")) Striker = &t->gameObject();
}

void MoveStriker::UpdateObject() {
    LevelCreate* lc = LevelCreate::LC();
    if (!Striker || (lc && lc->TestMode())) return;
    engine::Vector3 p = transform().position();
    float sx = Striker->transform().position().x;
    if (p.x != sx) transform().SetPosition({sx, y, p.z});
}

void MoveStriker::OnDrag(const engine::PointerEventData& e) {
    engine::Vector3 p = PointerWorld(e);
    // With the default limit of 5.6, a finger at x = 7 leaves handle and striker at 5.6; the
    // finger's height is ignored.
    worldPos = {std::clamp(p.x, -limit, limit), y, -9.2f};
    transform().SetPosition(worldPos);
    if (Striker) {
        engine::Vector3 s = Striker->transform().position();
        Striker->transform().SetPosition({worldPos.x, s.y, 0});
    }
}

} // namespace Carrom
