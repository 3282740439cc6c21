/*
 * Offers a named UI action that loads scene 2, as LevelSelectButton does, but leaves
 * GameManager::levelNumber as it was.
 */
#include "game/home/LevelsCategoryButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Actions.h"
#include "engine/ui/Text.h"
#include "game/home/LevelSelect.h"
#include "game/hub/HomeSceneScript.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::LevelsCategoryButton, LevelsCategoryButton, "LevelsCategoryButton");

namespace {
// The constant exists for its initializer, which registers the action during static
// initialization.
const bool registered = [] {
    engine::ui::Actions::Register<LevelsCategoryButton>(
        "LevelsCategoryButton", "GoToLevelSelectScene",
        std::function<void(LevelsCategoryButton&, const engine::ActionArg&)>(
            [](LevelsCategoryButton& b, const engine::ActionArg&) { b.GoToLevelSelectScene(); }));
    return true;
}();
} // namespace

void LevelsCategoryButton::GoToLevelSelectScene() {
    if (auto* label = GetComponentInChildren<engine::Text>(true)) label->SetText("50");
    // Makes the next level list start without restoring an earlier scroll position.
    LevelSelect::flag = false;
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) hub->LoadScene(2);
}

} // namespace Carrom
