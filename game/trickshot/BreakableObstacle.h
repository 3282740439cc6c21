// A block the striker shatters: it stops colliding at the first striker hit, plays its break
// animation, a burst and a full-volume crunch, and is gone a second later. The coin only bounces.
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/trickshot/Wall.h"

namespace engine {
class Animator;
}

namespace Carrom {

class BreakableObstacle : public Wall {
public:
    /// Plays "anim0" on a break; when not set in the template, the first animator of the block.
    engine::Ref<engine::Animator> animator;

    void Read(engine::PropertyReader& r) override;
    void Init() override;
    void OnCollisionEnter2D(const engine::Collision2D& col) override;
    /// Waits 1 s, then destroys the block.
    engine::Routine DestroyThis();
};

} // namespace Carrom
