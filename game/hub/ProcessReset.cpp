// A fresh process starts with the trick-shot statics at zero; the test harness's restart asks for
// the same.
#include "engine/testing/Harness.h"
#include "game/home/LevelSelect.h"
#include "game/trickshot/GameManager.h"

namespace Carrom {
namespace {
const bool registered = [] {
    engine::testing::Harness::AddProcessResetHook([] {
        GameManager::levelNumber = 0;
        GameManager::noOfLevel = 0;
        GameManager::striker = false;
        LevelSelect::num = 0;
    });
    return true;
}();
} // namespace
} // namespace Carrom
