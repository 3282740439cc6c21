/*
 * Switches the target's circle colliders off while hoops are still to be passed, and can sweep the
 * target sideways. Init gathers the colliders and the centre of the sweep, a routine counts the
 * hoops shortly after, and UpdateObject compares that count with Hoop::hoopCount.
 */
#include "game/editor/Target_LevelCreator.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/trickshot/Hoop.h"
#include "game/trickshot/SceneSearch.h"
#include "game/trickshot/Target.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::Target_LevelCreator, Target_LevelCreator, "Target_LevelCreator");

void Target_LevelCreator::Read(engine::PropertyReader& r) {
    LevelCreatorObject::Read(r);
    move = r.Bool("move", move);
    x = r.Float("x", x);
    moveStep = r.Float("moveStep", moveStep);
}

void Target_LevelCreator::Init() {
    // The common start too, so Reset has a place to return to.
    EditorInit();
    // Emptied first, so a repeated Init does not list the same colliders twice.
    circleCol.clear();
    for (auto* c : gameObject().GetComponentsInChildren<engine::CircleCollider2D>(true)) circleCol.emplace_back(c);
    engine::Vector3 p = transform().position();
    pos = {p.x, p.y};
    StartRoutine(CheckHoops());
}

engine::Routine Target_LevelCreator::CheckHoops() {
    co_await engine::WaitForSeconds{0.2f};
    CheckHoopsNow();
}

void Target_LevelCreator::CheckHoopsNow() {
    hoops.clear();
    for (Hoop* h : FindObjectsOfType<Hoop>()) hoops.emplace_back(h);
    SetRings(hoops.empty());
}

void Target_LevelCreator::UpdateObject() {
    // With three hoops the rings come on once hoopCount reaches 3. Without the empty test, 0 >= 0
    // would turn them on before the first count.
    if (!hoops.empty() && Hoop::hoopCount >= static_cast<int>(hoops.size())) SetRings(true);
    if (move) Target::Sweep(transform(), pos, moveStep, x);
}

void Target_LevelCreator::SetRings(bool on) {
    for (auto& c : circleCol)
        if (c) c->SetEnabled(on);
}

} // namespace Carrom
