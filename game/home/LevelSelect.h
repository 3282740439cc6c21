// Level selection: one button per level with its best stars, locked past the first unplayed
// level; choosing one loads the board, and coming back scrolls to where the list was.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Prefab;
class RectTransform;
} // namespace engine

namespace Carrom {

class LevelSelect : public engine::Component {
public:
    /// Number of levels, set by the hub when the player enters the trick-shot mode.
    static inline int num = 0;
    static int Num() { return num; }
    static void SetNum(int n) { num = n; }
    /// Restore the scroll position at the next start; set when a level is chosen.
    static inline bool flag = false;
    static bool Flag() { return flag; }
    static void SetFlag(bool f) { flag = f; }
    /// The content's anchored position (canvas units) when the level was chosen.
    static inline engine::Vector2 lastLevelNoPos;

    static LevelSelect* Instance() { return instance.get(); }

    engine::Ref<engine::RectTransform> scrollViewContent;
    /// The level button template, "Prefabs/LevelButton".
    std::shared_ptr<const engine::Prefab> levelButtonTemplate;
    engine::Ref<engine::Button> levelButton;
    int currentLevelCount = 0;

    /// Seconds after start at which the banner is asked for.
    static constexpr float kBannerDelay = 0.5f;

    void Read(engine::PropertyReader& r) override;
    void Start() override;

    void GenerateLevelButtons();
    void LevelSelectButton(int levelNumber);
    void SetScrollRectAnchoredPos();
    void ShowAd();

private:
    static inline engine::Ref<LevelSelect> instance;
};

} // namespace Carrom
