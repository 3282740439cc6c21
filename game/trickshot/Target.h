// The rings the coin must come to rest on. The coin judges itself against the three ring
// colliders ("innerHit", "middleHit", "outerHit"); while the level has hoops the striker has not
// passed yet, the target keeps every collider switched off so a resting coin earns nothing.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/trickshot/GameManager.h"

namespace engine {
class CircleCollider2D;
}

namespace Carrom {

class Hoop;

class Target : public GameManager {
public:
    /// Every circle collider of the target and its children, gathered at start.
    std::vector<engine::Ref<engine::CircleCollider2D>> circleCol;
    /// Every hoop of the level, gathered 0.2 s after start.
    std::vector<engine::Ref<Hoop>> hoops;
    /// Sweep bounds (world x) and the sweep's current place.
    float x = 4.5f;
    engine::Vector2 pos;
    /// Moving-target switch, set in the template only: the target sweeps along x between ±x.
    bool move = false;
    /// Sweep step in world units per frame (signed; the sign turns at the bounds).
    float moveStep = 0.03f;

    void Read(engine::PropertyReader& r) override;
    /// Clears the hoop count for the new attempt, gathers the colliders, starts the hoop check.
    void Init() override;
    void UpdateObject() override;
    void SetActiveCircleCol(bool flag);

    /// One frame of the sideways sweep between -x and +x (also the editor's target's), turning once
    /// past a bound; `pos` follows the transform.
    static void Sweep(engine::Transform& t, engine::Vector2& pos, float& moveStep, float x);
    /// The target's ring sound at volume 0.7.
    void PlayTargetAudio() { PlayAudio(0.7f); }

private:
    engine::Routine CheckHoops();
};

} // namespace Carrom
