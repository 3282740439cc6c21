// A category button that goes straight to the board with the current level number.
#pragma once
#include "game/trickshot/GameManager.h"

namespace Carrom {

class LevelsCategoryButton : public GameManager {
public:
    LevelsCategoryButton() { slowingDownSpeed = 0.5f; }
    void GoToLevelSelectScene();
};

} // namespace Carrom
