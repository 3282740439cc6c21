/*
 * Hides the button's object on waking unless the configuration turns "editor.showButton" on; a
 * missing setting counts as off.
 */
#include "game/editor/LevelEditorButton.h"

#include "engine/app/Config.h"
#include "engine/core/ComponentRegistry.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::LevelEditorButton, LevelEditorButton, "LevelEditorButton");

void LevelEditorButton::Awake() {
    if (!engine::Config::GetBool("editor.showButton", false)) gameObject().SetActive(false);
}

} // namespace Carrom
