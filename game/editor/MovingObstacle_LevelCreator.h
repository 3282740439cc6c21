// The editor's moving obstacle: once started from the panel it slides along x (along y when it is
// turned by exactly 180 degrees), 0.05 units per frame, turning past ±4.5, until Reset. It keeps
// the editor's depth while it moves, and a second start restarts the one slide.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/editor/LevelCreatorObject.h"

namespace Carrom {

class MovingObstacle_LevelCreator : public LevelCreatorObject {
public:
    /// Turning bounds in world units.
    float x = 4.5f;
    float y = 4.5f;
    /// Current step per frame, signed.
    float i = 0.05f;
    engine::Vector2 pos;

    void Read(engine::PropertyReader& r) override;
    void Init() override;
    void UpdateObject() override;
    void StartAction() override;

    engine::Routine MoveHorizontally(float temp);
    engine::Routine MoveVertically(float temp);

protected:
    bool Startable() const override { return true; }

private:
    engine::RoutineHandle slide_;
};

} // namespace Carrom
