/*
 * Keeps one component alive across scenes and wraps the store's review request in a routine that
 * callers can wait on.
 */
#include "game/services/InAppReview.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Services.h"
#include "engine/testing/Harness.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::InAppReview, InAppReview, "InAppReview");

namespace {
const bool registered = [] {
    engine::testing::Harness::AddProcessResetHook([] { InAppReview::Reset(); });
    return true;
}();
} // namespace

void InAppReview::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

engine::Routine InAppReview::RequestInAppReview() {
    // Shared by the callback and the routine, so the flag outlives whichever finishes first. If
    // the answer arrives during the request itself, the routine ends without waiting.
    auto finished = std::make_shared<bool>(false);
    engine::Services::Review().RequestReview([finished](bool) { *finished = true; });
    if (!*finished) co_await engine::WaitUntil{[finished] { return *finished; }};
}

} // namespace Carrom
