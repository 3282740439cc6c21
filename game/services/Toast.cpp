#include "game/services/Toast.h"

#include "engine/platform/Services.h"

namespace Carrom {

void Toast::ShowToast(const std::string& message, const std::string& duration) {
    engine::Services::Toast().Show(message, duration);
}

} // namespace Carrom
