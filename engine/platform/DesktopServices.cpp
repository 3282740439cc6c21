/*
 * Hands Services the desktop analytics, toast, review and ads implementations, replacing whatever
 * was installed, and turns call recording off.
 */
#include "engine/platform/DesktopServices.h"

#include <spdlog/spdlog.h>

#include "engine/platform/AdsDesktop.h"
#include "engine/platform/AnalyticsFile.h"
#include "engine/platform/Services.h"
#include "engine/platform/ToastDesktop.h"

namespace engine::platform {

namespace {
class DesktopReview : public ReviewService {
public:
    void RequestReview(std::function<void(bool ok)> done) override {
        spdlog::info("review: no store prompt on this platform");
        // Runs inside the call, before RequestReview returns, so the caller must be ready for its
        // answer at once. An empty callback is skipped.
        if (done) done(true);
    }
};
} // namespace

void InstallDesktopServices() {
    // Services takes ownership of each object.
    Services::SetAnalytics(std::make_unique<AnalyticsFile>());
    Services::SetToast(std::make_unique<ToastDesktop>());
    Services::SetReview(std::make_unique<DesktopReview>());
    Services::SetAds(std::make_unique<HouseAdNetwork>());
    // Nobody reads the call log in a played game.
    Services::SetRecording(false);
}

} // namespace engine::platform
