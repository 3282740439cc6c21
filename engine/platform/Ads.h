// The mobile ads SDK as the game uses it: initialisation with adapter states, requests with named
// extras, a banner view, interstitial and rewarded ads loaded by unit id, and the ad inspector.
// Every callback and event runs on the main thread, from the frame loop, never inside the call
// that caused it unless an implementation says so (the recorder answers at once on request).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded };
/// "banner", "interstitial", "rewarded": the names used in configuration and logs.
const char* AdFormatName(AdFormat format);

/// One ad request: the named extras passed to the network ("npa" = "1" asks for
/// non-personalised ads).
struct AdRequest {
    std::map<std::string, std::string> extras;
    AdRequest& AddExtra(std::string key, std::string value) {
        extras[std::move(key)] = std::move(value);
        return *this;
    }
    bool HasExtra(const std::string& key, const std::string& value) const {
        auto it = extras.find(key);
        return it != extras.end() && it->second == value;
    }
};

struct AdError {
    int code = 0;
    std::string message;
    /// "code 3: No fill." — the text the game logs.
    std::string ToString() const;
};

/// What the player earned by watching a rewarded ad.
struct AdReward {
    double amount = 0;
    std::string type;
};

/// The revenue of one impression, in millionths of the currency unit.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

struct AdapterStatus {
    std::string name;
    /// "Ready" or "NotReady".
    std::string state;
    std::string description;
    int latencyMillis = 0;
};

enum class AdPosition { Top, Bottom };

/// Banner sizes in density-independent pixels (a phone is about 360 dp wide).
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
};

/// Options set once before initialisation.
struct AdsOptions {
    /// iOS: pause the app while a full-screen ad covers it. Other platforms ignore it.
    bool iosAppPauseOnBackground = true;
    /// Deliver ad events from the frame loop rather than the SDK's own threads.
    bool eventsOnMainThread = true;
};

struct AdRequestConfiguration {
    /// Devices that always get test creatives.
    std::vector<std::string> testDeviceIds;
    /// "G", "PG", "T" or "MA"; empty leaves the network's default.
    std::string maxAdContentRating;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    /// Starts loading; the banner shows itself once loaded unless hidden.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Removes the banner; it draws and loads nothing afterwards.
    virtual void Destroy() = 0;

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
};

/// A loaded interstitial or rewarded ad. It can be shown once.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual AdFormat format() const = 0;
    virtual bool CanShowAd() const = 0;
    /// Covers the screen. Rewarded ads call `onEarned` when the player has earned the reward;
    /// interstitials ignore it.
    virtual void Show(std::function<void(const AdReward&)> onEarned = {}) = 0;
    virtual void Destroy() = 0;
    /// The network's description of the response that filled this ad (for logs).
    virtual std::string ResponseInfo() const = 0;

    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdValue&)> OnAdPaid;
};

/// Load completion: an ad, or an error, or (from a misbehaving network) neither.
using FullScreenAdLoaded = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

class AdsService {
public:
    virtual ~AdsService() = default;
    virtual void SetOptions(const AdsOptions& options) = 0;
    virtual void SetRequestConfiguration(const AdRequestConfiguration& configuration) = 0;
    /// `done` receives every adapter's state, or nothing when the SDK could not start.
    virtual void Initialize(std::function<void(std::optional<std::vector<AdapterStatus>>)> done) = 0;
    /// The network's published test unit of a format: its creatives are marked as test ads.
    virtual std::string TestUnitId(AdFormat format) const = 0;

    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request, FullScreenAdLoaded done) = 0;
    virtual void LoadRewarded(const std::string& unitId, const AdRequest& request, FullScreenAdLoaded done) = 0;

    /// The diagnostic overlay; `closed` gets an error when it could not open.
    virtual void OpenAdInspector(std::function<void(std::optional<AdError>)> closed) = 0;

    /// The back key while a full-screen ad (or the inspector) covers the screen: closes it where
    /// its close button is available. True when the ad took the key, so nothing underneath acts.
    virtual bool OnBackKey() { return false; }
};

} // namespace engine
