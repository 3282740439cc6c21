// Level selection: one button per level with its best stars, locked past the first unplayed level.
#pragma once
#include "engine/core/Component.h"

namespace Carrom {

class LevelSelect : public engine::Component {
public:
    /// Number of levels, set by the hub when the player enters the trick-shot mode.
    static inline int num = 0;
};

} // namespace Carrom
