// Starts the background music on the object's music source when the scene is built, unless the
// player switched music off: then the source starts muted and silent, as the music toggle left it.
#pragma once
#include "engine/core/Component.h"

namespace Carrom {

class MusicPreference : public engine::Component {
public:
    /// Runs right after SFXManager's Awake on the same object, before the first frame, so the
    /// music is heard from the first frame. A duplicate sound player (destroyed) does nothing.
    void Awake() override;
};

} // namespace Carrom
