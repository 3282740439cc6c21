// A wall that removes the striker or the coin touching it (at the end of that frame).
#pragma once
#include "game/trickshot/Wall.h"

namespace Carrom {

class DestroyerWall : public Wall {
public:
    /// No burst and no knock: the toucher simply goes.
    void OnCollisionEnter2D(const engine::Collision2D& col) override;
};

} // namespace Carrom
