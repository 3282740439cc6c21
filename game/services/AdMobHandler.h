// The ad manager: holds the banner, the interstitial and the rewarded ad with their request
// state, and offers show and hide to the rest of the game. Each full-screen format goes
// requested → held → shown → closed → requested again; a failed load stays requested (nothing
// held, no new request) until DestroyAllAds. Full-screen ads are refused during the first DELAY
// seconds after the first attempt to show one. The public entry points are also recorded as
// service calls ("ads", name) for tests.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Ads.h"

namespace Carrom {

class AdMobHandler {
public:
    static inline std::shared_ptr<engine::BannerView> bannerView;
    static inline std::shared_ptr<engine::FullScreenAd> interstitial;
    static inline std::shared_ptr<engine::FullScreenAd> rewardBasedVideo;

    /// Unset until start-up sets them. "TestAd" asks for the network's test unit of the format;
    /// "unexpected_platform" switches the format off.
    static inline std::optional<std::string> adUnitId_android_banner, adUnitId_android_interstitial,
        adUnitId_android_reward;
    /// Stored by the tracking outcome of iOS builds; this build's requests do not read them.
    static inline std::optional<std::string> adUnitId_ios_banner, adUnitId_ios_interstitial, adUnitId_ios_reward;

    /// Seconds (Services::NowSeconds) of the first pacing check; 0 until then.
    static inline int64_t lastAdShownTime = 0;
    /// Pacing interval in seconds.
    static inline int64_t DELAY = 30;

    /// A request of that format was issued and not yet released.
    static inline bool bannerAdLoaded = false, interstitialAdLoaded = false, rewardAdLoaded = false;
    /// The screen the player is on wants the banner shown (ShowBannerAd) or hidden (HideBannerAd);
    /// a banner requested again takes this state instead of showing itself.
    static inline bool bannerWanted = false;

    /// The player answered the consent question (any answer); no ad is requested before.
    static bool ConsentAnswered();

    /// A missing id is stored as "unexpected_platform".
    static void SetAndroidAdIds(std::optional<std::string> banner, std::optional<std::string> interstitial,
                                std::optional<std::string> reward);
    static void SetiOSAdIds(std::optional<std::string> banner, std::optional<std::string> interstitial,
                            std::optional<std::string> reward);
    static void SetAdDelay(int64_t delay) { DELAY = delay; }

    /// Banner, interstitial, rewarded, in this order.
    static void LoadAds();
    static void RequestBannerAd();
    static void RequestInterstitialAd();
    static void RequestRewardBasedVideoAd();
    /// Without "personalized" stored as the consent, the request carries "npa" = "1".
    static engine::AdRequest CreateAdRequest();

    static void ShowBannerAd();
    static void HideBannerAd();
    static void ShowInterstitialAd();
    static void ShowRewardBasedVideoAd();
    static bool CanShowAd();
    /// Releases the banner and the interstitial (the rewarded ad stays).
    static void DestroyAllAds();

    static void AllowedTracking();
    static void DeniedTracking();

    static void HandleOnBannerAdFailedToLoad(const engine::AdError& error);
    static void HandleOnInterstitialAdClosed();
    static void HandleOnInterstitialAdFailedToLoad(const engine::AdError& error);
    static void HandleOnRewardAdClosed();
    static void HandleRewardBasedVideoRewarded(const engine::AdValue& value);
    static void HandleRewardAdFailedToLoad(const engine::AdError& error);
    /// The earned-reward callback of a rewarded show.
    static void HandleUserEarnedReward(const engine::AdReward& reward);

    /// Forgets everything (a new run of the app).
    static void Reset();

    /// The banner hidden without recording an entry-point call (start-up's own hide).
    static void HideBannerQuietly();
};

} // namespace Carrom
