// The editor's target. While the board has hoops the striker has not passed, its rings are off,
// as in the game; a template may make it sweep sideways.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/editor/LevelCreatorObject.h"

namespace engine {
class CircleCollider2D;
}

namespace Carrom {

class Hoop;

class Target_LevelCreator : public LevelCreatorObject {
public:
    std::vector<engine::Ref<engine::CircleCollider2D>> circleCol;
    std::vector<engine::Ref<Hoop>> hoops;
    float x = 4.5f;
    engine::Vector2 pos;
    bool move = false;
    float moveStep = 0.03f;

    void Read(engine::PropertyReader& r) override;
    void Init() override;
    void UpdateObject() override;

    /// Looks for the board's hoops now and switches the rings off while there are any.
    void CheckHoopsNow();

private:
    engine::Routine CheckHoops();
    void SetRings(bool on);
};

} // namespace Carrom
