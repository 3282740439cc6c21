// First-time help on the board. Level 1 shows how to shoot (a touch on the striker, an arrow
// pulling back from it, and a line of text) until the player's first shot ever; the first level
// with a portal and the first with a hoop each show one line about it until that level's shot.
// The levels are found in the levels table, so a reordered table keeps its hints.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Json.h"

namespace engine {
class Text;
} // namespace engine

namespace Carrom {

class LevelHints : public engine::Component {
public:
    /// Stored once the player has made a first shot on level 1: the drag hint stops showing.
    static constexpr const char* kFirstShotKey = "HINT_FIRST_SHOT";

    /// The drag hint's pictures, placed at the striker.
    engine::Ref<engine::GameObject> dragHint;
    /// The line under the level panel.
    engine::Ref<engine::Text> hintText;

    void Read(engine::PropertyReader& r) override;
    void Start() override;
    void Update() override;

    /// The hint line of `levelNumber` in `levels` ("" for none).
    static std::string HintFor(const engine::Json& levels, int levelNumber);

private:
    void Show(bool drag, const std::string& line);
    bool set_ = false;
    bool shown_ = false;
};

} // namespace Carrom
