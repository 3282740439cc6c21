// A wall that removes the striker or the coin touching it (at the end of that frame). Losing a
// piece ends the attempt as a miss, with a short foul sound, unless the coin is still in play to
// decide it. A coin already judged is out of play: it bounces off like any wall.
#pragma once
#include "game/trickshot/Wall.h"

namespace Carrom {

class DestroyerWall : public Wall {
public:
    /// Seconds between losing a piece and the level's restart.
    static constexpr float kMissDelay = 0.6f;

    /// No burst and no knock: the toucher simply goes.
    void OnCollisionEnter2D(const engine::Collision2D& col) override;

private:
    bool missPending_ = false;
};

} // namespace Carrom
