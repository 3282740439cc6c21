/*
 * Brings up the ads SDK from a single surviving component and passes the configured unit ids to
 * AdMobHandler. Awake settles which object is the instance, Start has only that one initialise the
 * SDK, and the completion callback stores the ids before it loads. The static _isInitialized tells
 * other code, such as the privacy popup, that the ids are in place.
 */
#include "game/services/AdmobClass.h"

#include <spdlog/spdlog.h>

#include "engine/app/Config.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Services.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Actions.h"
#include "game/services/AdMobHandler.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::AdmobClass, AdmobClass, "AdmobClass");

namespace {
const bool registered = [] {
    engine::testing::Harness::AddProcessResetHook([] { AdmobClass::Reset(); });
    engine::ui::Actions::Register<AdmobClass>("AdmobClass", "OpenAdInspector",
                                              [](AdmobClass& a, const engine::ActionArg&) { a.OpenAdInspector(); });
    return true;
}();

// An empty setting becomes no id, which SetAndroidAdIds turns into a switched-off format.
std::optional<std::string> AndroidId(const char* key) {
    std::string v = engine::Config::GetString(key);
    return v.empty() ? std::nullopt : std::optional(v);
}

void Initialised(std::optional<std::vector<engine::AdapterStatus>> status, bool testAds) {
    if (!status) {
        // Returning here leaves _isInitialized false and the ids unset, so accepting the privacy
        // terms later does not start any load either.
        spdlog::error("house ads: the ads SDK failed to initialise; no ads this run");
        return;
    }
    for (const auto& a : *status) spdlog::info("Adapter {} is {}", a.name, a.state);
    if (testAds) {
        AdMobHandler::SetAndroidAdIds("TestAd", "TestAd", "TestAd");
    } else {
        AdMobHandler::SetAndroidAdIds(AndroidId("ads.android.banner"), AndroidId("ads.android.interstitial"),
                                      AndroidId("ads.android.reward"));
        spdlog::info("home screen load ads");
        // Before the player has answered the consent question this requests nothing;
        // ChangeAdsStaus::PrivacySetting repeats the call once the answer is stored.
        AdMobHandler::LoadAds();
        // Loaded hidden: the screens that want the banner show it.
        AdMobHandler::HideBannerQuietly();
    }
    spdlog::info("ads SDK initialisation complete");
    AdmobClass::_isInitialized = true;
}
} // namespace

void AdmobClass::Read(engine::PropertyReader& r) { isTestAd = r.Bool("isTestAd", isTestAd); }

void AdmobClass::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void AdmobClass::Start() {
    // The instance test keeps a surplus copy, already marked for destruction in Awake, from
    // starting the SDK a second time.
    if (instance.get() != this || _isInitialized) return;
    engine::AdsService& ads = engine::Services::Ads();
    ads.SetOptions({.iosAppPauseOnBackground = true, .eventsOnMainThread = true});
    ads.SetRequestConfiguration({});
    spdlog::info("ads SDK initialisation starts");
    // Worked out before the call and captured by value, so the callback does not need this
    // component to be alive when the SDK answers.
    bool testAds = isTestAd || engine::Config::GetBool("ads.useTestUnits", false);
    ads.Initialize([testAds](std::optional<std::vector<engine::AdapterStatus>> status) { Initialised(std::move(status), testAds); });
}

void AdmobClass::OpenAdInspector() {
    spdlog::info("Opening ad Inspector.");
    engine::Services::Ads().OpenAdInspector([](std::optional<engine::AdError> error) {
        if (error) spdlog::info("Ad Inspector failed to open with error: {}", error->ToString());
        else spdlog::info("Ad Inspector opened successfully.");
    });
}

void AdmobClass::Reset() {
    _isInitialized = false;
    instance.reset();
}

} // namespace Carrom
