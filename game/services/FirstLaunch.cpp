// Tests that are not about the first launch start with the privacy terms accepted, as a player
// who has opened the game before, so the consent popup does not cover the screens under test.
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"

namespace Carrom {
namespace {
const bool registered = [] {
    engine::testing::Harness::AddFirstLaunchAnsweredHook([] {
        if (!engine::Prefs::HasKey("AdvetisementStatus")) engine::Prefs::SetString("AdvetisementStatus", "personalized");
    });
    return true;
}();
} // namespace
} // namespace Carrom
