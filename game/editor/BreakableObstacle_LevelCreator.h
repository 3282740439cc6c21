// The editor's breakable block: the striker's test shot destroys it at once (edit mode brings it
// back from the snapshot).
#pragma once
#include "game/editor/LevelCreatorObject.h"

namespace Carrom {

class BreakableObstacle_LevelCreator : public LevelCreatorObject {
public:
    void OnCollisionEnter2D(const engine::Collision2D& col) override;
};

} // namespace Carrom
