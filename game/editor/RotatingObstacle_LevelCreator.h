// The editor's rotating obstacle: once started from the panel it turns 1 degree per frame until
// Reset; starting it again does not make it faster.
#pragma once
#include "game/editor/LevelCreatorObject.h"

namespace Carrom {

class RotatingObstacle_LevelCreator : public LevelCreatorObject {
public:
    /// One frame's turn.
    void StartAction() override;

protected:
    bool Startable() const override { return true; }
};

} // namespace Carrom
