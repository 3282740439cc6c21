/*
 * Forwards a message to the engine's toast service after narrowing the duration to two values.
 */
#include "game/services/Toast.h"

#include "engine/platform/Services.h"

namespace Carrom {

void Toast::ShowToast(const std::string& msg, const std::string& duration) {
    engine::Services::Toast().Show(msg, duration == "LENGTH_LONG" ? "LENGTH_LONG" : "LENGTH_SHORT");
}

} // namespace Carrom
