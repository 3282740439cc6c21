// An obstacle that slides back and forth along x (or along y when the level turns it by exactly
// 180 degrees), 0.05 units per frame, turning once it has passed ±4.5. It is placed each frame,
// not pushed by physics.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/trickshot/Wall.h"

namespace Carrom {

class MovingObstacle : public Wall {
public:
    /// Turning bounds in world units.
    float x = 4.5f;
    float y = 4.5f;
    /// Current step per frame, signed.
    float i = 0.05f;
    engine::Vector2 pos;

    void Init() override;
    engine::Routine MoveHorizontally(float temp);
    engine::Routine MoveVertically(float temp);
};

} // namespace Carrom
