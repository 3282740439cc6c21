#include "game/trickshot/DestroyerWall.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collision2D.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::DestroyerWall, DestroyerWall, "DestroyerWall");

void DestroyerWall::OnCollisionEnter2D(const engine::Collision2D& col) {
    if (IsStrikerOrCoin(col)) engine::Destroy(col.gameObject);
}

} // namespace Carrom
