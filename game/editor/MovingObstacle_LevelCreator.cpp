/*
 * Slides a started obstacle back and forth, one step per frame. UpdateObject turns the start flag
 * into a single StartAction call, which launches a routine for one axis; from then on that routine
 * moves the object by itself, sharing pos and i with the class.
 */
#include "game/editor/MovingObstacle_LevelCreator.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::MovingObstacle_LevelCreator, MovingObstacle_LevelCreator,
                             "MovingObstacle_LevelCreator");

void MovingObstacle_LevelCreator::Read(engine::PropertyReader& r) {
    LevelCreatorObject::Read(r);
    x = r.Float("x", x);
    y = r.Float("y", y);
    i = r.Float("i", i);
}

void MovingObstacle_LevelCreator::Init() {
    LevelCreatorObject::Init();
    engine::Vector3 p = transform().position();
    pos = {p.x, p.y};
}

void MovingObstacle_LevelCreator::UpdateObject() {
    if (!startActionFlag) return;
    // Cleared before starting; left set, it would restart the slide every frame.
    startActionFlag = false;
    StartAction();
}

void MovingObstacle_LevelCreator::StartAction() {
    BeginRunning();
    // Two slides at once would both add their steps to the same pos.
    StopRoutine(slide_);
    engine::Vector3 p = transform().position();
    pos = {p.x, p.y};
    // The step's size, whatever direction the last slide was going.
    const float step = std::abs(i);
    slide_ = transform().rotation() == 180.f ? StartRoutine(MoveVertically(step)) : StartRoutine(MoveHorizontally(step));
}

engine::Routine MovingObstacle_LevelCreator::MoveHorizontally(float temp) {
    for (;;) {
        float px = transform().position().x;
        // Between the bounds i keeps its sign. With the defaults, passing 4.5 makes it -0.05, and
        // it stays so until x falls below -4.5.
        if (px < -x) i = temp;
        else if (px > x) i = -temp;
        pos.x += i;
        transform().SetPosition({pos.x, pos.y, kEditorZ});
        engine::Vector3 now = transform().position();
        pos = {now.x, now.y};
        co_await engine::NextFrame{};
    }
}

engine::Routine MovingObstacle_LevelCreator::MoveVertically(float temp) {
    for (;;) {
        float py = transform().position().y;
        if (py < -y) i = temp;
        else if (py > y) i = -temp;
        pos.y += i;
        transform().SetPosition({pos.x, pos.y, kEditorZ});
        engine::Vector3 now = transform().position();
        pos = {now.x, now.y};
        co_await engine::NextFrame{};
    }
}

} // namespace Carrom
