// The board's way to the app's sound player: plays a named effect when the player exists (it
// lives with the hub from the home scene; a board started on its own has none).
#pragma once
#include <string>

#include "game/audio/SFXManager.h"

namespace Carrom {

inline void PlaySoundEffect(const std::string& name) {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(name);
}

} // namespace Carrom
