/*
 * Turns the victory clip's end event into the start of the coin's follow-up routine, finding the
 * coin in the scene when none is referenced.
 */
#include "game/trickshot/VictoryAnimation.h"

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "game/trickshot/Coin.h"
#include "game/trickshot/SceneSearch.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::VictoryAnimation, VictoryAnimation, "VictoryAnimation");

void VictoryAnimation::Read(engine::PropertyReader& r) { r.Ref("coin", coin, true); }

bool VictoryAnimation::OnAnimationEvent(const std::string& function) {
    if (function != "AnimComplete") return false;
    AnimComplete();
    return true;
}

void VictoryAnimation::AnimComplete() {
    spdlog::info("AnimComplete");
    // With no coin in the scene either, the event ends with the log line.
    if (!coin) coin = FindObjectOfType<Coin>();
    if (coin) coin->StartRoutine(coin->AfterVictoryAnim());
}

} // namespace Carrom
