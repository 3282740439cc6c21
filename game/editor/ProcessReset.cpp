// The editor's process-wide state starts empty in a fresh process; the test harness's restart
// asks for the same.
#include "engine/testing/Harness.h"
#include "game/editor/Hoop_LevelCreator.h"
#include "game/editor/LevelCreate.h"
#include "game/trickshot/GameManager.h"

namespace Carrom {
namespace {
const bool registered = [] {
    engine::testing::Harness::AddProcessResetHook([] {
        Hoop_LevelCreator::hoopCount = 0;
        GameManager::playtest = false;
        LevelCreate::ForgetTyped();
    });
    return true;
}();
} // namespace
} // namespace Carrom
