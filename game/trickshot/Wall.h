// A plain board wall, and the base of every obstacle: a dust burst where the striker or the coin
// hits it, and a knock whose loudness follows the hitter's speed.
#pragma once
#include "game/trickshot/GameManager.h"

namespace engine {
struct Collision2D;
}

namespace Carrom {

class Wall : public GameManager {
public:
    /// Makes this wall's own burst from "Prefabs/shockwave", unparented, at the wall's position.
    void Init() override;
    void OnCollisionEnter2D(const engine::Collision2D& col) override;
    /// Moves the burst to the collision's first contact point (z = 0) and plays it.
    void PlayParticle(const engine::Collision2D& col);

protected:
    /// True when the other side of the contact is the striker or the coin.
    static bool IsStrikerOrCoin(const engine::Collision2D& col);
};

} // namespace Carrom
