/*
 * Stands in for an ad network by recording requests and answering them in memory, with no drawing
 * and no timing. The answer setting decides whether a full-screen load is answered inside the call
 * or parked until Complete. Filled ads are kept in a list, and their events fire only when code
 * calls Show, Earn, Close, FailShow or Pay, directly or through the back key.
 */
#include "engine/platform/AdsRecorder.h"

#include "engine/platform/Services.h"

namespace engine {

void RecordingAds::Ad::Show(std::function<void(const AdReward&)> onEarned) {
    ++showCount;
    shown = true;
    earned_ = std::move(onEarned);
    if (OnAdFullScreenContentOpened) OnAdFullScreenContentOpened();
}

// Each call grants again; before Show has stored a callback it does nothing.
void RecordingAds::Ad::Earn(double amount, const std::string& type) {
    if (earned_) earned_(AdReward{amount, type});
}

void RecordingAds::Ad::Close() {
    closed = true;
    if (OnAdFullScreenContentClosed) OnAdFullScreenContentClosed();
}

void RecordingAds::Ad::FailShow() {
    if (OnAdFullScreenContentFailed) OnAdFullScreenContentFailed(AdError{1, "recorded show failure"});
}

void RecordingAds::Ad::Pay() {
    if (OnAdPaid) OnAdPaid(AdValue{0, "USD"});
}

// Only records the request; no loaded event follows from here. The shared list is skipped when
// another ad service is active.
void RecordingAds::Banner::LoadAd(const AdRequest& request) {
    loads.push_back(request);
    if (auto* rec = Current()) rec->requests.push_back({AdFormat::Banner, unitId, request});
}

void RecordingAds::Banner::FailLoad() {
    if (OnBannerAdLoadFailed) OnBannerAdLoadFailed(AdError{3, "No fill."});
}

bool RecordingAds::OnBackKey() {
    for (auto it = ads.rbegin(); it != ads.rend(); ++it)
        if ((*it)->shown && !(*it)->closed) {
            (*it)->Close();
            // Leaves at once, since the closed event may load another ad and grow the list being
            // walked.
            return true;
        }
    return false;
}

RecordingAds* RecordingAds::Current() { return dynamic_cast<RecordingAds*>(&Services::Ads()); }

void RecordingAds::Initialize(std::function<void(std::optional<std::vector<AdapterStatus>>)> done) {
    ++initializeCount;
    if (!done) return;
    if (initFails) done(std::nullopt);
    else done(adapters);
}

std::string RecordingAds::TestUnitId(AdFormat format) const { return std::string("test-") + AdFormatName(format); }

std::shared_ptr<BannerView> RecordingAds::CreateBanner(const std::string& unitId, AdSize, AdPosition) {
    auto b = std::make_shared<Banner>(unitId);
    banners.push_back(b);
    return b;
}

void RecordingAds::LoadInterstitial(const std::string& unitId, const AdRequest& request, FullScreenAdLoaded done) {
    Load(AdFormat::Interstitial, unitId, request, std::move(done));
}

void RecordingAds::LoadRewarded(const std::string& unitId, const AdRequest& request, FullScreenAdLoaded done) {
    Load(AdFormat::Rewarded, unitId, request, std::move(done));
}

void RecordingAds::OpenAdInspector(std::function<void(std::optional<AdError>)> closed) {
    ++inspectorCount;
    if (closed) closed(std::nullopt);
}

void RecordingAds::Load(AdFormat f, const std::string& unitId, const AdRequest& request, FullScreenAdLoaded done) {
    // Recorded before any reply, so a callback already finds its own request counted.
    requests.push_back({f, unitId, request});
    Pending p{f, unitId, std::move(done)};
    if (answer == Answer::Pending) pending_.push_back(std::move(p));
    else Reply(std::move(p), answer);
}

void RecordingAds::Reply(Pending p, Answer a) {
    if (!p.done) return;
    switch (a) {
    case Answer::Fill: {
        auto ad = std::make_shared<Ad>(p.format, p.unitId);
        // Listed before the callback, so LastAd finds the ad from inside it.
        ads.push_back(ad);
        p.done(ad, std::nullopt);
        break;
    }
    case Answer::Error: p.done(nullptr, AdError{3, "No fill."}); break;
    case Answer::Empty: p.done(nullptr, std::nullopt); break;
    case Answer::Pending: pending_.push_back(std::move(p)); break;
    }
}

// Works on a list moved aside, because a callback may load again and park a new request; that one
// waits for the next Complete. Completing with Pending parks the requests again.
void RecordingAds::Complete(Answer a) {
    auto waiting = std::move(pending_);
    pending_.clear();
    for (auto& p : waiting) Reply(std::move(p), a);
}

int RecordingAds::RequestCount(AdFormat f) const {
    int n = 0;
    for (const auto& r : requests)
        if (r.format == f) ++n;
    return n;
}

std::shared_ptr<RecordingAds::Ad> RecordingAds::LastAd(AdFormat f) const {
    for (auto it = ads.rbegin(); it != ads.rend(); ++it)
        if ((*it)->format() == f) return *it;
    return nullptr;
}

} // namespace engine
