// The ads service that tests install: it records every request with its extras and answers as
// the test says, at once (Fill, Error, Empty) or later (Pending, then Complete). Full-screen ads
// and banners it hands out are recorded too, and the test plays the player's part on them
// (close, fail to show, earn the reward). Nothing here writes to Services::Calls(), so screens
// that load ads at start leave the shared call log untouched.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Ads.h"

namespace engine {

class RecordingAds : public AdsService {
public:
    enum class Answer { Pending, Fill, Error, Empty };

    class Ad : public FullScreenAd {
    public:
        Ad(AdFormat f, std::string unit) : unitId(std::move(unit)), format_(f) {}
        AdFormat format() const override { return format_; }
        bool CanShowAd() const override { return !destroyed && !shown && ready; }
        void Show(std::function<void(const AdReward&)> onEarned) override;
        void Destroy() override { destroyed = true; }
        std::string ResponseInfo() const override { return "recorded " + unitId; }

        /// The player's part: the ad ends with or without the reward, or fails to show.
        void Earn(double amount = 1, const std::string& type = "Reward");
        void Close();
        void FailShow();
        void Pay();

        std::string unitId;
        bool ready = true;
        bool shown = false;
        bool closed = false;
        bool destroyed = false;
        int showCount = 0;

    private:
        AdFormat format_;
        std::function<void(const AdReward&)> earned_;
    };

    class Banner : public BannerView {
    public:
        explicit Banner(std::string unit) : unitId(std::move(unit)) {}
        void LoadAd(const AdRequest& request) override;
        void Show() override { visible = true; }
        void Hide() override { visible = false; }
        void Destroy() override { destroyed = true; }
        void FailLoad();

        std::string unitId;
        std::vector<AdRequest> loads;
        bool visible = true;
        bool destroyed = false;
    };

    struct Request {
        AdFormat format;
        std::string unitId;
        AdRequest request;
    };

    /// How the next loads are answered.
    Answer answer = Answer::Pending;
    bool initFails = false;
    std::vector<AdapterStatus> adapters{{"HouseAdNetwork", "Ready", "recorded", 0}};

    /// Every load, banners included, in order.
    std::vector<Request> requests;
    std::vector<std::shared_ptr<Banner>> banners;
    std::vector<std::shared_ptr<Ad>> ads;
    int initializeCount = 0;
    int inspectorCount = 0;
    AdsOptions options;

    /// Answers the loads still waiting, oldest first.
    void Complete(Answer a);
    int PendingCount() const { return static_cast<int>(pending_.size()); }
    int RequestCount(AdFormat f) const;
    /// The newest ad of that format handed out, or nullptr.
    std::shared_ptr<Ad> LastAd(AdFormat f) const;
    std::shared_ptr<Banner> LastBanner() const { return banners.empty() ? nullptr : banners.back(); }

    /// The installed ads service when it is a recorder.
    static RecordingAds* Current();

    void SetOptions(const AdsOptions& o) override { options = o; }
    void SetRequestConfiguration(const AdRequestConfiguration&) override {}
    void Initialize(std::function<void(std::optional<std::vector<AdapterStatus>>)> done) override;
    std::string TestUnitId(AdFormat format) const override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    void LoadInterstitial(const std::string& unitId, const AdRequest& request, FullScreenAdLoaded done) override;
    void LoadRewarded(const std::string& unitId, const AdRequest& request, FullScreenAdLoaded done) override;
    void OpenAdInspector(std::function<void(std::optional<AdError>)> closed) override;
    /// Closes the newest ad shown and not yet closed, as its close button would.
    bool OnBackKey() override;

private:
    struct Pending {
        AdFormat format;
        std::string unitId;
        FullScreenAdLoaded done;
    };
    void Load(AdFormat f, const std::string& unitId, const AdRequest& request, FullScreenAdLoaded done);
    void Reply(Pending p, Answer a);
    std::vector<Pending> pending_;
};

} // namespace engine
