// The desktop ad network: house ads drawn by the game, so a desktop run shows and behaves as a
// phone does. A banner sits at the bottom of the screen, an interstitial covers it with a close
// button that appears after a short delay, a rewarded ad counts down and grants its reward when
// the count ends (closing it earlier grants nothing), and the ad inspector lists each format's
// state. The overlays are built from "Prefabs/Ads/HouseAds" on a top canvas kept across scene
// loads; their timing is unscaled game time, advanced by that canvas's per-frame call, which
// also delivers every callback and event.
//
// Behaviour comes from configuration, read when it is needed so "--set" works by hand:
//   ads.network.loadSeconds               delay before a load completes (0.5)
//   ads.network[.<format>].load           "fill", "nofill", "error" or "empty" (neither ad nor error)
//   ads.network[.<format>].show           "ok" or "fail"
//   ads.network.initialize                "ok" or "fail" (no adapter states)
//   ads.network.interstitialCloseSeconds  before the close button shows (3)
//   ads.network.rewardedSeconds           countdown of a rewarded ad (5)
//   ads.network.rewardAmount, rewardType  the reward granted (3, "stars")
//   ads.network.clickUrl                  opened by an ad's button ("" opens nothing)
// where <format> is "banner", "interstitial" or "rewarded".
#pragma once
#include <memory>
#include <string>

#include "engine/platform/Ads.h"

namespace engine {

class HouseAdNetwork : public AdsService {
public:
    static constexpr const char* kPrefab = "Prefabs/Ads/HouseAds";

    HouseAdNetwork();
    ~HouseAdNetwork() override;

    void SetOptions(const AdsOptions& options) override;
    void SetRequestConfiguration(const AdRequestConfiguration& configuration) override;
    void Initialize(std::function<void(std::optional<std::vector<AdapterStatus>>)> done) override;
    std::string TestUnitId(AdFormat format) const override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    void LoadInterstitial(const std::string& unitId, const AdRequest& request, FullScreenAdLoaded done) override;
    void LoadRewarded(const std::string& unitId, const AdRequest& request, FullScreenAdLoaded done) override;
    void OpenAdInspector(std::function<void(std::optional<AdError>)> closed) override;
    bool OnBackKey() override;

    // What is on screen, for tests and reviewers.
    bool BannerVisible() const;
    /// The format of the full-screen ad on screen, if any.
    std::optional<AdFormat> Showing() const;
    /// Seconds left before a rewarded ad on screen grants its reward (0 once earned).
    double RewardSecondsLeft() const;
    bool CloseButtonVisible() const;
    bool InspectorOpen() const;
    /// The inspector's text: one line per adapter and per format.
    std::string InspectorText() const;
    /// The player's close button (of the ad on screen, else of the inspector); false when hidden.
    bool PressClose();

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

} // namespace engine
