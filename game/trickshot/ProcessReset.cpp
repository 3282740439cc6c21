// The board's own process-wide state starts empty in a fresh process; the test harness's restart
// asks for the same.
#include "engine/testing/Harness.h"
#include "game/trickshot/Coin.h"
#include "game/trickshot/Hoop.h"
#include "game/trickshot/ShowAdsButton.h"

namespace Carrom {
namespace {
const bool registered = [] {
    engine::testing::Harness::AddProcessResetHook([] {
        Hoop::hoopCount = 0;
        ShowAdsButton::Is3Star = false;
        ShowAdsButton::starRemaining = 0;
        Coin::StarAds.clear();
    });
    return true;
}();
} // namespace
} // namespace Carrom
