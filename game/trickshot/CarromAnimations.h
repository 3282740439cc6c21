// The board's celebration switchboard: shows the victory animation over the board (hiding the
// level and interface canvases while it plays), restores the canvases, and plays the short hit
// animations of target rings and breakable blocks.
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/trickshot/GameManager.h"

namespace engine {
class Animator;
}

namespace Carrom {

class CarromAnimations : public GameManager {
public:
    static CarromAnimations* Instance() { return instance.get(); }

    /// Parent of the victory animation objects; hidden until a result with stars.
    engine::Ref<engine::GameObject> victoryAnimationsParent;
    std::vector<engine::Ref<engine::GameObject>> victoryAnimations;
    engine::Ref<engine::GameObject> LevelCanvas;
    /// The board scene's object tagged "UICanvas", looked up when the victory animation starts.
    engine::Ref<engine::GameObject> UICanvas;

    void Read(engine::PropertyReader& r) override;
    /// Replaces the board-object start sequence: takes the instance, gathers and hides the animations.
    void Start() override;

    /// Shows the victory animation (its animators start as it appears); `i` is unused.
    void PlayVictoryAnimation(int i = 0);
    void SetCanvasTrue();
    /// A ring was hit: its target sounds and the ring plays "anim0".
    void PlayHitAnim(engine::GameObject* hitObj);
    void PlayHitAnim(engine::Animator* animator);

private:
    static inline engine::Ref<CarromAnimations> instance;
};

} // namespace Carrom
