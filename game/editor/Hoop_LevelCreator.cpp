/*
 * Adds one to a static counter, shared by all editor hoops, whenever something tagged "Striker"
 * enters the trigger.
 */
#include "game/editor/Hoop_LevelCreator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::Hoop_LevelCreator, Hoop_LevelCreator, "Hoop_LevelCreator");

void Hoop_LevelCreator::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().CompareTag("Striker")) ++hoopCount;
}

} // namespace Carrom
