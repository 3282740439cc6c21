#include "game/services/InAppReview.h"

#include <memory>

#include "engine/platform/Services.h"

namespace Carrom {

engine::Routine InAppReview::RequestInAppReview() {
    auto finished = std::make_shared<bool>(false);
    engine::Services::Review().RequestReview([finished](bool) { *finished = true; });
    // A named wait: g++ 12 mishandles owning temporaries inside co_await.
    engine::WaitUntil answered{[finished] { return *finished; }};
    co_await std::move(answered);
}

} // namespace Carrom
