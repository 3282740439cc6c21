/*
 * Decides when banner, interstitial and rewarded ads are requested, held and shown, all on static
 * state that the whole process shares. Start-up stores the unit ids, and LoadAds then runs the
 * three request methods, each of which stops if consent is unanswered, its format is off or its
 * request flag is already set. The load callbacks keep the full-screen ads and attach handlers for
 * closing and failing, which clear the flag so that a later request can go out. Showing a
 * full-screen ad first passes CanShowAd, whose clock both formats share. Ids and consent must be
 * in place before LoadAds, or nothing is requested.
 */
#include "game/services/AdMobHandler.h"

#include <spdlog/spdlog.h>

#include "engine/app/Config.h"
#include "engine/platform/Services.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/services/Toast.h"
#include "game/trickshot/Coin.h"

namespace Carrom {

namespace {

// The setters store this word and UnitFor compares against it, so a format is switched off by its
// id alone, without a separate flag.
constexpr const char* kDisabled = "unexpected_platform";

// The initialiser runs during static initialisation, so the reset hook is in place without anyone
// calling into this class.
const bool registered = [] {
    engine::testing::Harness::AddProcessResetHook([] { AdMobHandler::Reset(); });
    return true;
}();

void RecordEntry(const char* name) { engine::Services::Record({"ads", name, {}}); }

// The unit to ask for, or nothing when the format is off.
std::optional<std::string> UnitFor(const std::optional<std::string>& id, engine::AdFormat f) {
    // An id that was never set and one that was switched off end the same way: the request method
    // returns before it touches its flag, so a later call can still succeed once an id is set.
    if (!id || *id == kDisabled) return std::nullopt;
    if (*id == "TestAd") return engine::Services::Ads().TestUnitId(f);
    return id;
}

} // namespace

void AdMobHandler::SetAndroidAdIds(std::optional<std::string> banner, std::optional<std::string> interstitial,
                                   std::optional<std::string> reward) {
    // This leaves all three optionals filled, so after it a format is off only through the stored
    // word; the unset state belongs to the time before start-up and after Reset.
    adUnitId_android_banner = banner ? std::move(banner) : kDisabled;
    adUnitId_android_interstitial = interstitial ? std::move(interstitial) : kDisabled;
    adUnitId_android_reward = reward ? std::move(reward) : kDisabled;
}

void AdMobHandler::SetiOSAdIds(std::optional<std::string> banner, std::optional<std::string> interstitial,
                               std::optional<std::string> reward) {
    adUnitId_ios_banner = banner ? std::move(banner) : kDisabled;
    adUnitId_ios_interstitial = interstitial ? std::move(interstitial) : kDisabled;
    adUnitId_ios_reward = reward ? std::move(reward) : kDisabled;
}

engine::AdRequest AdMobHandler::CreateAdRequest() {
    engine::AdRequest request;
    // The consent is read anew for every request, so a changed answer affects ads requested
    // afterwards and not those already held.
    if (engine::Prefs::GetString("AdvetisementStatus") != "personalized") request.AddExtra("npa", "1");
    return request;
}

// Calling this repeatedly is cheap: each request method returns at once while its own flag is set,
// so only the formats without an outstanding request are asked for. The call is recorded even when
// the missing consent stops it.
void AdMobHandler::LoadAds() {
    RecordEntry("LoadAds");
    if (!ConsentAnswered()) {
        spdlog::info("ads: waiting for the consent answer before any request");
        return;
    }
    RequestBannerAd();
    RequestInterstitialAd();
    RequestRewardBasedVideoAd();
}

bool AdMobHandler::ConsentAnswered() { return engine::Prefs::HasKey("AdvetisementStatus"); }

void AdMobHandler::RequestBannerAd() {
    if (bannerAdLoaded || !ConsentAnswered()) return;
    auto unit = UnitFor(adUnitId_android_banner, engine::AdFormat::Banner);
    if (!unit) return;
    bannerView = engine::Services::Ads().CreateBanner(*unit, engine::AdSize::Banner(), engine::AdPosition::Bottom);
    // Without a view the flag stays false, so the next call tries again.
    if (!bannerView) return;
    bannerView->OnBannerAdLoadFailed = [](const engine::AdError& e) { HandleOnBannerAdFailedToLoad(e); };
    // Set before LoadAd, so that a failure reported from within that call clears the flag and is
    // not overwritten afterwards.
    bannerAdLoaded = true;
    // A banner shows itself once loaded: keep the state the current screen asked for.
    if (!bannerWanted) bannerView->Hide();
    bannerView->LoadAd(CreateAdRequest());
}

void AdMobHandler::RequestInterstitialAd() {
    if (interstitialAdLoaded || !ConsentAnswered()) return;
    auto unit = UnitFor(adUnitId_android_interstitial, engine::AdFormat::Interstitial);
    if (!unit) return;
    // Set before the load starts, not when it ends: a second call while the load is pending must
    // not issue another request.
    interstitialAdLoaded = true;
    engine::Services::Ads().LoadInterstitial(
        *unit, CreateAdRequest(), [](std::shared_ptr<engine::FullScreenAd> ad, std::optional<engine::AdError> error) {
            // A failed load keeps the format requested: no new interstitial until DestroyAllAds.
            if (error || !ad) return;
            spdlog::info("Interstitial ad loaded with response : {}", ad->ResponseInfo());
            interstitial = ad;
            ad->OnAdFullScreenContentFailed = [](const engine::AdError& e) { HandleOnInterstitialAdFailedToLoad(e); };
            ad->OnAdFullScreenContentClosed = [] { HandleOnInterstitialAdClosed(); };
        });
}

void AdMobHandler::RequestRewardBasedVideoAd() {
    if (rewardAdLoaded || !ConsentAnswered()) return;
    auto unit = UnitFor(adUnitId_android_reward, engine::AdFormat::Rewarded);
    if (!unit) return;
    rewardAdLoaded = true;
    engine::Services::Ads().LoadRewarded(
        *unit, CreateAdRequest(), [](std::shared_ptr<engine::FullScreenAd> ad, std::optional<engine::AdError> error) {
            if (error) {
                spdlog::error("Rewarded ad failed to load an ad with error : {}", error->ToString());
                return;
            }
            if (!ad) {
                spdlog::error("Unexpected error: Rewarded load event fired with null ad and null error.");
                return;
            }
            spdlog::info("Rewarded ad loaded with response : {}", ad->ResponseInfo());
            rewardBasedVideo = ad;
            // The handlers belong to this one ad object, so every newly loaded ad has to be given
            // its own.
            ad->OnAdFullScreenContentFailed = [](const engine::AdError& e) { HandleRewardAdFailedToLoad(e); };
            ad->OnAdFullScreenContentClosed = [] { HandleOnRewardAdClosed(); };
            ad->OnAdPaid = [](const engine::AdValue& v) { HandleRewardBasedVideoRewarded(v); };
        });
}

void AdMobHandler::ShowBannerAd() {
    RecordEntry("ShowBannerAd");
    // Stored even when no banner exists yet; RequestBannerAd reads it when it creates one.
    bannerWanted = true;
    if (bannerView) bannerView->Show();
}

void AdMobHandler::HideBannerAd() {
    RecordEntry("HideBannerAd");
    HideBannerQuietly();
}

void AdMobHandler::HideBannerQuietly() {
    bannerWanted = false;
    if (bannerView) bannerView->Hide();
}

// The first call starts the clock and passes; later calls compare with that first time. With DELAY
// 30 and a first check at 1000, a call at 1029 is refused (29 < 30) and one at 1030 passes. Zero
// stands for a clock not yet started.
bool AdMobHandler::CanShowAd() {
    int64_t now = engine::Services::NowSeconds();
    if (lastAdShownTime == 0) {
        lastAdShownTime = now;
        return true;
    }
    return now - lastAdShownTime >= DELAY;
}

void AdMobHandler::ShowInterstitialAd() {
    RecordEntry("ShowInterstitialAd");
    // The check comes before the test for a held ad, so the first attempt starts the clock even
    // when there is nothing to show.
    if (!CanShowAd()) return;
    if (interstitial && interstitial->CanShowAd()) {
        spdlog::info("Interstitial AD Loaded!");
        interstitial->Show();
    } else {
        spdlog::info("Interstitial AD Not Loaded!");
    }
}

void AdMobHandler::ShowRewardBasedVideoAd() {
    RecordEntry("ShowRewardBasedVideoAd");
    if (!CanShowAd()) return;
    if (rewardBasedVideo && rewardBasedVideo->CanShowAd()) {
        spdlog::info("Reward AD Loaded!");
        rewardBasedVideo->Show([](const engine::AdReward& r) { HandleUserEarnedReward(r); });
        return;
    }
    // Asks for an ad for a later press; this does nothing while rewardAdLoaded is still set.
    RequestRewardBasedVideoAd();
    Toast::ShowToast("Video Not Loaded!", "LENGTH_SHORT");
    spdlog::info("Reward AD Not Loaded!");
}

void AdMobHandler::HandleUserEarnedReward(const engine::AdReward& reward) {
    // Cleared first, because the request below returns at once while the flag is set. The ad on
    // screen stays in rewardBasedVideo until a new load succeeds and takes its place.
    rewardAdLoaded = false;
    // The next ad starts loading while this one is still on screen.
    RequestRewardBasedVideoAd();
    // The grant works on shared state only, so a coin of no scene will do.
    Coin fromAd;
    fromAd.BackFromRewardAd();
    spdlog::info("Rewarded ad granted a reward: {} {}", reward.amount, reward.type);
}

// Clearing the flags is what lets a following LoadAds request these formats again. bannerWanted is
// left alone, so the next banner comes up shown or hidden as the current screen asked.
void AdMobHandler::DestroyAllAds() {
    if (bannerAdLoaded) {
        if (bannerView) bannerView->Destroy();
        bannerView.reset();
        bannerAdLoaded = false;
    }
    if (interstitialAdLoaded) {
        // The flag can be set with no ad held, while a load is pending or after it failed, hence
        // the separate null test.
        if (interstitial) interstitial->Destroy();
        interstitial.reset();
        interstitialAdLoaded = false;
    }
}

namespace {
void TrackingOutcome(const char* log, const char* status) {
    spdlog::info("{}", log);
    // Must come before LoadAds, which requests nothing without this key and whose requests read
    // its value.
    engine::Prefs::SetString("AdvetisementStatus", status);
    auto id = [](const char* key) -> std::optional<std::string> {
        std::string v = engine::Config::GetString(key);
        return v.empty() ? std::nullopt : std::optional(v);
    };
    AdMobHandler::SetiOSAdIds(id("ads.ios.banner"), id("ads.ios.interstitial"), id("ads.ios.reward"));
    AdMobHandler::LoadAds();
    AdMobHandler::HideBannerAd();
}
} // namespace

void AdMobHandler::AllowedTracking() { TrackingOutcome("AllowedTracking", "personalized"); }

void AdMobHandler::DeniedTracking() { TrackingOutcome("DeniedTracking", "nonpersonalized"); }

void AdMobHandler::HandleOnBannerAdFailedToLoad(const engine::AdError& error) {
    spdlog::info("Banner ad failed to load: {}", error.ToString());
    bannerAdLoaded = false;
}

void AdMobHandler::HandleOnInterstitialAdClosed() {
    interstitialAdLoaded = false;
    RequestInterstitialAd();
}

// Attached as the ad's full-screen content failure, so it runs when showing fails; failed loads
// end in the load callback instead. It only clears the flag and leaves the next request to a later
// call.
void AdMobHandler::HandleOnInterstitialAdFailedToLoad(const engine::AdError& error) {
    spdlog::info("Interstitial ad failed to show: {}", error.ToString());
    interstitialAdLoaded = false;
}

void AdMobHandler::HandleOnRewardAdClosed() {
    rewardAdLoaded = false;
    RequestRewardBasedVideoAd();
}

// Runs on the ad's paid event and grants nothing to the player; the grant is made in
// HandleUserEarnedReward.
void AdMobHandler::HandleRewardBasedVideoRewarded(const engine::AdValue&) {
    spdlog::info("HandleRewardBasedVideoRewarded event received");
    RequestRewardBasedVideoAd();
}

void AdMobHandler::HandleRewardAdFailedToLoad(const engine::AdError& error) {
    spdlog::info("Rewarded ad failed to show: {}", error.ToString());
    rewardAdLoaded = false;
}

// Drops the references without calling Destroy, unlike DestroyAllAds, and covers the rewarded ad
// too. The values here have to match the initial ones in the class, or a run after a reset would
// start differently from the first.
void AdMobHandler::Reset() {
    bannerView.reset();
    interstitial.reset();
    rewardBasedVideo.reset();
    adUnitId_android_banner.reset();
    adUnitId_android_interstitial.reset();
    adUnitId_android_reward.reset();
    adUnitId_ios_banner.reset();
    adUnitId_ios_interstitial.reset();
    adUnitId_ios_reward.reset();
    lastAdShownTime = 0;
    DELAY = 30;
    bannerAdLoaded = interstitialAdLoaded = rewardAdLoaded = false;
    bannerWanted = false;
}

} // namespace Carrom
