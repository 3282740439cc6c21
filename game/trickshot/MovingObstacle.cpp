/*
 * Runs the wall's setup, then starts one endless routine that shifts the obstacle along a single
 * axis each frame. The rotation read at start picks the axis, and the routine shares pos and the
 * signed step i with the object.
 */
#include "game/trickshot/MovingObstacle.h"

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::MovingObstacle, MovingObstacle, "MovingObstacle");

void MovingObstacle::Init() {
    Wall::Init();
    engine::Vector3 p = transform().position();
    pos = {p.x, p.y};
    float rot = transform().rotation();
    spdlog::info("{}   this is the rotation    ", engine::Vector3(0, 0, rot).ToString());
    // An exact comparison: a rotation of 179.9 still slides horizontally.
    if (rot == 180.f) StartRoutine(MoveVertically(i));
    else StartRoutine(MoveHorizontally(i));
}

engine::Routine MovingObstacle::MoveHorizontally(float temp) {
    for (;;) {
        float px = transform().position().x;
        // temp is a copy of the starting step, so it keeps its sign while i flips. With the
        // defaults, an obstacle at 4.48 moves to 4.53, and the next frame sees it past 4.5 and
        // steps back by 0.05.
        if (px < -x) i = temp;
        else if (px > x) i = -temp;
        pos.x += i;
        transform().SetPosition({pos.x, pos.y, 0});
        engine::Vector3 now = transform().position();
        pos = {now.x, now.y};
        co_await engine::NextFrame{};
    }
}

engine::Routine MovingObstacle::MoveVertically(float temp) {
    for (;;) {
        float py = transform().position().y;
        if (py < -y) i = temp;
        else if (py > y) i = -temp;
        pos.y += i;
        transform().SetPosition({pos.x, pos.y, 0});
        engine::Vector3 now = transform().position();
        pos = {now.x, now.y};
        co_await engine::NextFrame{};
    }
}

} // namespace Carrom
