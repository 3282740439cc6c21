#include "game/editor/RotatingObstacle_LevelCreator.h"

#include "engine/core/ComponentRegistry.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::RotatingObstacle_LevelCreator, RotatingObstacle_LevelCreator,
                             "RotatingObstacle_LevelCreator");

// Called once per frame by the base step while started, so the turn is 1 degree a frame however
// often the start action was pressed.
void RotatingObstacle_LevelCreator::StartAction() { transform().Rotate(1.f); }

} // namespace Carrom
