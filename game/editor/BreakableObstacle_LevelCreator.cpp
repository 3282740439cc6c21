/*
 * Destroys the block's own object as soon as something tagged "Striker" collides with it; other
 * partners, and a collision without a game object, change nothing.
 */
#include "game/editor/BreakableObstacle_LevelCreator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collision2D.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::BreakableObstacle_LevelCreator, BreakableObstacle_LevelCreator,
                             "BreakableObstacle_LevelCreator");

void BreakableObstacle_LevelCreator::OnCollisionEnter2D(const engine::Collision2D& col) {
    if (col.gameObject && col.gameObject->CompareTag("Striker")) engine::Destroy(&gameObject());
}

} // namespace Carrom
