/*
 * Destroys whatever hits the wall if its tag is "Player" or "Striker"; the wall itself stays, and
 * a collision without a game object is ignored.
 */
#include "game/editor/DestroyerWall_LevelCreator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collision2D.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::DestroyerWall_LevelCreator, DestroyerWall_LevelCreator, "DestroyerWall_LevelCreator");

void DestroyerWall_LevelCreator::OnCollisionEnter2D(const engine::Collision2D& col) {
    if (!col.gameObject) return;
    if (col.gameObject->CompareTag("Player") || col.gameObject->CompareTag("Striker")) engine::Destroy(col.gameObject);
}

} // namespace Carrom
