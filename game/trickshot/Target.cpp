#include "game/trickshot/Target.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/trickshot/Hoop.h"
#include "game/trickshot/SceneSearch.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::Target, Target, "Target");

void Target::Read(engine::PropertyReader& r) {
    move = r.Bool("move", move);
    x = r.Float("x", x);
    moveStep = r.Float("moveStep", moveStep);
}

void Target::Init() {
    // A pass made in an earlier attempt must not open this attempt's rings. Every board object
    // starts before the first physics step of a level, so no entry of this attempt is lost.
    Hoop::hoopCount = 0;
    circleCol.clear();
    for (auto* c : gameObject().GetComponentsInChildren<engine::CircleCollider2D>(true)) circleCol.emplace_back(c);
    engine::Vector3 p = transform().position();
    pos = {p.x, p.y};
    StartRoutine(CheckHoops());
}

engine::Routine Target::CheckHoops() {
    // Let every object of the level be created and started first.
    co_await engine::WaitForSeconds{0.2f};
    hoops.clear();
    for (Hoop* h : FindObjectsOfType<Hoop>()) hoops.emplace_back(h);
    if (!hoops.empty()) SetActiveCircleCol(false);
}

void Target::UpdateObject() {
    if (!hoops.empty() && Hoop::hoopCount >= static_cast<int>(hoops.size())) SetActiveCircleCol(true);
    if (move) Sweep(transform(), pos, moveStep, x);
}

void Target::Sweep(engine::Transform& t, engine::Vector2& pos, float& moveStep, float x) {
    float cx = t.position().x;
    if (cx < -x) moveStep = std::abs(moveStep);
    else if (cx > x) moveStep = -std::abs(moveStep);
    pos.x += moveStep;
    t.SetPosition({pos.x, pos.y, t.position().z});
    engine::Vector3 now = t.position();
    pos = {now.x, now.y};
}

void Target::SetActiveCircleCol(bool flag) {
    for (auto& c : circleCol)
        if (c) c->SetEnabled(flag);
}

} // namespace Carrom
