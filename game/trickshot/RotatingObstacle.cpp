/*
 * Runs the wall's setup, then turns the obstacle once per frame without end; the speed follows the
 * frame rate, a full turn taking 360 frames.
 */
#include "game/trickshot/RotatingObstacle.h"

#include "engine/core/ComponentRegistry.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::RotatingObstacle, RotatingObstacle, "RotatingObstacle");

void RotatingObstacle::Init() {
    Wall::Init();
    StartRoutine(RotateObstacle());
}

engine::Routine RotatingObstacle::RotateObstacle() {
    for (;;) {
        transform().Rotate(1.f);
        co_await engine::NextFrame{};
    }
}

} // namespace Carrom
