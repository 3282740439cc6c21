/*
 * Keeps the first component as the instance and destroys later ones; SetADConsent(false) ends in
 * AdMobHandler::AllowedTracking, which stores the consent and loads ads, while SetADConsent(true)
 * only waits.
 */
#include "game/services/IOSATTManager.h"

#include "engine/core/ComponentRegistry.h"
#include "game/services/AdMobHandler.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::IOSATTManager, IOSATTManager, "IOSATTManager");

void IOSATTManager::Start() {
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
}

engine::Routine IOSATTManager::SetADConsent(bool isPopUp) {
    co_await engine::WaitForSeconds{0.1f};
    if (!isPopUp) {
        AdMobHandler::AllowedTracking();
        co_return;
    }
    co_await engine::WaitForSeconds{1.f};
}

} // namespace Carrom
