// The editor's destroyer wall: the striker or the coin hitting it is destroyed, as in the game.
#pragma once
#include "game/editor/LevelCreatorObject.h"

namespace Carrom {

class DestroyerWall_LevelCreator : public LevelCreatorObject {
public:
    void OnCollisionEnter2D(const engine::Collision2D& col) override;
};

} // namespace Carrom
