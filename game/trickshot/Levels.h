// Builds the current trick-shot level from the levels table when the board scene starts, skins
// the board with the equipped theme and fits the layout to squat and tall screens.
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/trickshot/GameManager.h"

namespace engine {
class Text;
}

namespace Carrom {

class Levels : public GameManager {
public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> levelPanel;
    engine::Ref<engine::GameObject> resetButton;
    engine::Ref<engine::GameObject> scaleParent;

    void Read(engine::PropertyReader& r) override;
    void Init() override;
    /// Builds the level whose key is levelSelectName ("Level7"); nothing for an unknown key.
    void Load(const std::string& levelSelectName);
};

} // namespace Carrom
