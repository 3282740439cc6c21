// The game's ad entry points. Requests are recorded as service calls ("ads", operation).
#pragma once

namespace Carrom {

class AdMobHandler {
public:
    static void ShowInterstitialAd();
    static void ShowRewardBasedVideoAd();
    static void ShowBannerAd();
    static void HideBannerAd();
    static void LoadAds();
};

} // namespace Carrom
