// The home settings panel's way into the level editor, shown only where the configuration's
// "editor.showButton" allows it (desktop builds for level authors).
#pragma once
#include "engine/core/Component.h"

namespace Carrom {

class LevelEditorButton : public engine::Component {
public:
    void Awake() override;
};

} // namespace Carrom
