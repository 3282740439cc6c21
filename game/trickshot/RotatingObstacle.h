// An obstacle that turns anticlockwise by one degree per frame for as long as it exists.
#pragma once
#include "engine/core/Routine.h"
#include "game/trickshot/Wall.h"

namespace Carrom {

class RotatingObstacle : public Wall {
public:
    void Init() override;
    engine::Routine RotateObstacle();
};

} // namespace Carrom
