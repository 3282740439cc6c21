#include "game/services/InAppReview.h"

#include <memory>

#include "engine/platform/Services.h"

namespace Carrom {

engine::Routine InAppReview::RequestInAppReview() {
    auto finished = std::make_shared<bool>(false);
    engine::Services::Review().RequestReview([finished](bool) { *finished = true; });
    co_await engine::WaitUntil{[finished] { return *finished; }};
}

} // namespace Carrom
