// One end of a portal pair. The coin entering it is placed at once on the partner's centre with
// its velocity kept; the partner's trigger is off for 0.5 s so the coin is not sent straight back.
// The striker passes through untouched.
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/trickshot/GameManager.h"

namespace engine {
class Collider2D;
}

namespace Carrom {

class Portal : public GameManager {
public:
    /// Every other portal of the level, gathered 0.2 s after start; the coin goes to the first.
    std::vector<engine::Ref<Portal>> otherPortals;

    void Init() override;
    engine::Routine GetPortals();
    engine::Routine SetCoinPos(engine::GameObject* coin);
    static void SetCircleCollider2D(engine::GameObject* portalObj, bool flag);
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace Carrom
