// A headless game for the fuzz programs that build objects: started once before the first input,
// and shut down at exit before the engine's own statics go.
#pragma once
#include <cstdlib>

#include "engine/testing/Harness.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

inline engine::testing::Harness*& GameSlot() {
    static engine::testing::Harness* game = nullptr;
    return game;
}

/// The running game; valid after StartGame.
inline engine::testing::Harness& Game() { return *GameSlot(); }

/// For LLVMFuzzerInitialize: 0 when the game is up.
inline int StartGame() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::testing::HarnessOptions o;
    o.scene = "LevelSelect";
    GameSlot() = new engine::testing::Harness(o);
    std::atexit([] { delete GameSlot(); });
    Quiet();
    return GameSlot()->ok() ? 0 : 1;
}

} // namespace fuzz
