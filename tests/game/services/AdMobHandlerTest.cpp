// The ad manager against the recording ads service, on the real home scene whose services object
// starts the SDK: start-up with production and test units, the request extras by consent, the
// per-format state machine (held, closed, failed to load, failed to show, released), pacing by a
// clock of the test's own, and the rewarded ad that is not there.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/platform/AdsRecorder.h"
#include "engine/platform/Services.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/services/AdMobHandler.h"
#include "game/services/AdmobClass.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;
using Carrom::AdMobHandler;
using Answer = RecordingAds::Answer;

namespace {

// The tests compare these with the requested unit ids character by character, so a change to the
// configured Android units has to be made here as well.
constexpr const char* kBanner = "ca-app-pub-0000000000000000/1000000001";
constexpr const char* kInterstitial = "ca-app-pub-0000000000000000/1000000002";
constexpr const char* kReward = "ca-app-pub-0000000000000000/1000000003";

// Counts toasts that match in both text and duration. The service is tested first because calls to
// other services need not carry a "duration" parameter.
int ToastCount(const std::string& message, const std::string& duration) {
    int n = 0;
    for (const auto& c : Services::Calls())
        if (c.service == "toast" && c.name == message && c.params.at("duration") == duration) ++n;
    return n;
}

// Holds the test's clock, the harness and a pointer to its ads recorder. A test may start several
// harnesses in turn; rec has to be read again for each one, as Start does.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::ClearCalls();
        // The clock reads the member at every call, so a test moves time just by assigning to now.
        Services::SetClock([this] { return now; });
    }
    void TearDown() override {
        // The harness goes first, while the clock it may still ask is in place. The clock must
        // then be removed, since it refers to this fixture, which is about to be destroyed.
        h.reset();
        Services::SetClock(nullptr);
    }
    /// The home scene with the SDK started; `answer` is how the recorder answers the first loads.
    void Start(Answer answer = Answer::Fill, HarnessOptions o = {}) {
        o.scene = "HomeScene";
        h = std::make_unique<Harness>(o);
        ASSERT_TRUE(h->ok());
        rec = RecordingAds::Current();
        ASSERT_NE(rec, nullptr);
        // Set before the first step, because that step starts the SDK and sends the first loads.
        // Set any later, those loads would already have been answered in the default way.
        rec->answer = answer;
        h->Step();
    }
    // Gives the recorder's newest ad of a format. The shared pointer lets a test keep an ad and
    // drive its callbacks after the handler has moved on to another one.
    std::shared_ptr<RecordingAds::Ad> Held(AdFormat f) const { return rec->LastAd(f); }

    int64_t now = 1000;
    std::unique_ptr<Harness> h;
    RecordingAds* rec = nullptr;
};

TEST_F(AdsTest, StartUpLoadsEveryFormatWithTheProductionUnitsAndHidesTheBanner) {
    Start();
    EXPECT_TRUE(Carrom::AdmobClass::_isInitialized);
    EXPECT_EQ(rec->initializeCount, 1);
    EXPECT_TRUE(rec->options.eventsOnMainThread);
    // The order matters to the checks below: banner, interstitial, rewarded.
    ASSERT_EQ(rec->requests.size(), 3u);
    EXPECT_EQ(rec->requests[0].format, AdFormat::Banner);
    EXPECT_EQ(rec->requests[0].unitId, kBanner);
    EXPECT_EQ(rec->requests[1].unitId, kInterstitial);
    EXPECT_EQ(rec->requests[2].unitId, kReward);
    ASSERT_NE(rec->LastBanner(), nullptr);
    EXPECT_FALSE(rec->LastBanner()->visible) << "loaded hidden";
    // The handler must hold the very ad the recorder handed out, not merely some ad.
    EXPECT_EQ(AdMobHandler::interstitial, Held(AdFormat::Interstitial));
    EXPECT_EQ(AdMobHandler::rewardBasedVideo, Held(AdFormat::Rewarded));
    EXPECT_TRUE(h->LogContains("Adapter HouseAdNetwork is Ready"));
    EXPECT_EQ(Services::Count("ads", "HideBannerAd"), 0) << "start-up's own hide is not a screen's call";

    // A second visit to the home scene starts nothing again.
    SceneManager::LoadScene(0);
    h->Step(3);
    EXPECT_EQ(rec->initializeCount, 1);
    EXPECT_EQ(rec->requests.size(), 3u);
}

TEST_F(AdsTest, TestAdsLoadNothingAtStartAndTheFirstRewardedAttemptAsksForTheTestUnit) {
    HarnessOptions o;
    o.sets = {"ads.useTestUnits=true"};
    // Pending leaves loads unanswered, so the rewarded attempt below cannot find an ad and has to
    // take the "not loaded" path.
    Start(Answer::Pending, o);
    EXPECT_TRUE(Carrom::AdmobClass::_isInitialized);
    EXPECT_TRUE(rec->requests.empty());
    EXPECT_EQ(AdMobHandler::adUnitId_android_reward, "TestAd");

    // With nothing held, one attempt does two things: it sends the missing request and tells the
    // player by a toast that there is no video yet.
    AdMobHandler::ShowRewardBasedVideoAd();
    ASSERT_EQ(rec->requests.size(), 1u);
    EXPECT_EQ(rec->requests[0].format, AdFormat::Rewarded);
    EXPECT_EQ(rec->requests[0].unitId, rec->TestUnitId(AdFormat::Rewarded));
    EXPECT_EQ(ToastCount("Video Not Loaded!", "LENGTH_SHORT"), 1);
    EXPECT_TRUE(h->LogContains("Reward AD Not Loaded!"));
}

TEST_F(AdsTest, FailedInitialisationLoadsNothing) {
    // Start is not used here because it takes the first step itself, and initFails has to be set
    // before that step.
    h = std::make_unique<Harness>(HarnessOptions{.scene = "HomeScene"});
    RecordingAds::Current()->initFails = true;
    h->Step();
    EXPECT_FALSE(Carrom::AdmobClass::_isInitialized);
    EXPECT_TRUE(RecordingAds::Current()->requests.empty());
}

TEST_F(AdsTest, EveryRequestAsksForNonPersonalisedAdsUnlessConsentIsPersonalised) {
    struct Case {
        const char* stored; // nullptr: not answered yet
        bool npa;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"nonpersonalized", true}, Case{"personalized", false}}) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        h.reset();
        h = std::make_unique<Harness>(HarnessOptions{.scene = "HomeScene", .firstLaunch = true});
        // Stored before the first step so that the start-up requests already see the answer.
        if (c.stored) Prefs::SetString("AdvetisementStatus", c.stored);
        rec = RecordingAds::Current();
        h->Step();
        if (!c.stored) {
            // Nothing goes out before the privacy popup is answered; accepting it sends the three.
            h->Step(30);
            ASSERT_EQ(rec->requests.size(), 0u) << "an ad was requested before consent";
            // The box is ticked before Accept is pressed. The three requests that follow carry no
            // extras, just like those for a stored "personalized".
            ASSERT_TRUE(h->TapObject("/PrivacyPolicyPopup/Panel/Agree/AgreeToggle"));
            ASSERT_TRUE(h->TapObject("/PrivacyPolicyPopup/Panel/AcceptButton"));
            ASSERT_EQ(rec->requests.size(), 3u);
            for (const auto& r : rec->requests) EXPECT_TRUE(r.request.extras.empty()) << AdFormatName(r.format);
            ASSERT_NE(rec->LastBanner(), nullptr);
            EXPECT_FALSE(rec->LastBanner()->visible) << "loaded hidden, as at start-up";
            continue;
        }
        ASSERT_EQ(rec->requests.size(), 3u);
        for (const auto& r : rec->requests) {
            EXPECT_EQ(r.request.HasExtra("npa", "1"), c.npa) << AdFormatName(r.format);
            // Checking the number as well rules out any other extra, such as npa sent with a
            // different value.
            EXPECT_EQ(r.request.extras.size(), c.npa ? 1u : 0u);
        }
    }
}

TEST_F(AdsTest, FullScreenAdsAreRefusedOnlyInTheFirstDelayAfterTheFirstAttempt) {
    Start();
    // Kept in a variable because, once this ad is closed, Held returns its replacement.
    auto first = Held(AdFormat::Interstitial);
    AdMobHandler::ShowInterstitialAd();
    EXPECT_EQ(first->showCount, 1) << "the first attempt passes";
    EXPECT_EQ(AdMobHandler::lastAdShownTime, 1000);

    // Closing asks for the next interstitial at once.
    first->Close();
    EXPECT_EQ(rec->RequestCount(AdFormat::Interstitial), 2);
    auto second = Held(AdFormat::Interstitial);
    ASSERT_NE(second, first);
    EXPECT_EQ(AdMobHandler::interstitial, second);

    struct Step {
        int64_t at;
        bool shown;
    };
    // The delay is 30 seconds from the first attempt at 1000. At 1010 and 1029 only 10 and 29
    // seconds have passed, so both are refused; 1030 is the first moment allowed. At 1031 an ad
    // shows just one second after the last, since only the first attempt starts the delay.
    for (const Step& s : {Step{1010, false}, Step{1029, false}, Step{1030, true}, Step{1031, true}, Step{5000, true}}) {
        now = s.at;
        auto ad = Held(AdFormat::Interstitial);
        AdMobHandler::ShowInterstitialAd();
        EXPECT_EQ(ad->showCount, s.shown ? 1 : 0) << "at " << s.at;
        // Closing a shown ad brings a new one with a show count of 0 for the next step. A refused
        // ad stays held, so its count must still be 0 when its turn comes.
        if (s.shown) ad->Close();
    }
    EXPECT_EQ(AdMobHandler::lastAdShownTime, 1000) << "showing an ad does not move the pacing start";

    // Within the delay a rewarded attempt does nothing at all, not even the toast.
    h = nullptr;
    Services::ClearCalls();
    now = 1000;
    Start(Answer::Pending);
    // No ad has arrived, so nothing is shown, yet the rewarded attempt 12 seconds later is
    // refused: both full-screen formats share one delay.
    AdMobHandler::ShowInterstitialAd();
    h->ClearLogs();
    now = 1012;
    AdMobHandler::ShowRewardBasedVideoAd();
    EXPECT_EQ(ToastCount("Video Not Loaded!", "LENGTH_SHORT"), 0);
    EXPECT_FALSE(h->LogContains("Reward AD Not Loaded!"));
}

TEST_F(AdsTest, AFailedLoadStaysRequestedUntilTheAdsAreReleasedAndLoadedAgain) {
    Start(Answer::Error);
    // The flag means "requested", not "ready": it stays set after a failed load although no ad is
    // held. Check the ad pointer to learn whether there is something to show.
    EXPECT_TRUE(AdMobHandler::interstitialAdLoaded);
    EXPECT_EQ(AdMobHandler::interstitial, nullptr);
    EXPECT_TRUE(h->LogContains("Rewarded ad failed to load an ad with error : code 3: No fill."));

    AdMobHandler::ShowInterstitialAd();
    EXPECT_TRUE(h->LogContains("Interstitial AD Not Loaded!"));
    // LoadAds skips each format whose flag is set, so a failed load is not repeated by calling it
    // again.
    AdMobHandler::LoadAds();
    EXPECT_EQ(rec->RequestCount(AdFormat::Interstitial), 1) << "no new request while the failed one is held";
    EXPECT_EQ(rec->banners.size(), 1u);

    rec->answer = Answer::Fill;
    // Kept before the release, because LastBanner returns the new banner once the ads are loaded
    // again.
    auto oldBanner = rec->LastBanner();
    AdMobHandler::DestroyAllAds();
    EXPECT_TRUE(oldBanner->destroyed);
    EXPECT_FALSE(AdMobHandler::bannerAdLoaded);
    EXPECT_FALSE(AdMobHandler::interstitialAdLoaded);
    EXPECT_TRUE(AdMobHandler::rewardAdLoaded) << "the rewarded ad is not released";
    AdMobHandler::LoadAds();
    ASSERT_EQ(rec->banners.size(), 2u);
    EXPECT_EQ(rec->LastBanner()->loads.size(), 1u) << "a new banner was created and loaded";
    EXPECT_EQ(rec->RequestCount(AdFormat::Interstitial), 2);
    // The release left the rewarded flag set, so LoadAds passed that format over and its count
    // stays at 1.
    EXPECT_EQ(rec->RequestCount(AdFormat::Rewarded), 1);
    EXPECT_NE(AdMobHandler::interstitial, nullptr);

    // A neither-nor answer is logged as such and leaves the rewarded format requested.
    h = nullptr;
    Start(Answer::Empty);
    EXPECT_TRUE(h->LogContains("Unexpected error: Rewarded load event fired with null ad and null error."));
    EXPECT_TRUE(AdMobHandler::rewardAdLoaded);
}

TEST_F(AdsTest, FailuresToShowAndBannerLoadFailuresClearTheFlagWithoutANewRequest) {
    Start();
    auto inter = Held(AdFormat::Interstitial);
    AdMobHandler::ShowInterstitialAd();
    // A failed show only clears the flag. Closing an ad, by contrast, asks for the next one at
    // once, so after a failure the format stays empty until LoadAds runs.
    inter->FailShow();
    EXPECT_FALSE(AdMobHandler::interstitialAdLoaded);
    EXPECT_EQ(rec->RequestCount(AdFormat::Interstitial), 1);

    // Moves past the 30-second delay that the interstitial attempt began; otherwise the rewarded
    // ad would be refused and never reach its failure.
    now += 60;
    auto reward = Held(AdFormat::Rewarded);
    AdMobHandler::ShowRewardBasedVideoAd();
    reward->FailShow();
    EXPECT_FALSE(AdMobHandler::rewardAdLoaded);
    EXPECT_EQ(rec->RequestCount(AdFormat::Rewarded), 1);

    rec->LastBanner()->FailLoad();
    EXPECT_FALSE(AdMobHandler::bannerAdLoaded);

    // All three flags are clear by now, so this one call requests every format again and each
    // count goes from 1 to 2.
    AdMobHandler::LoadAds();
    EXPECT_EQ(rec->banners.size(), 2u) << "a banner whose load failed is made again";
    EXPECT_EQ(rec->RequestCount(AdFormat::Interstitial), 2);
    EXPECT_EQ(rec->RequestCount(AdFormat::Rewarded), 2);
}

TEST_F(AdsTest, BannerShowAndHideReachTheBannerAndNothingHappensWithoutOne) {
    HarnessOptions o;
    // Two ways to switch a format off: the banner is given the marker "unexpected_platform"
    // directly, and the interstitial gets the same marker because its id is left blank.
    o.sets = {"ads.android.banner=unexpected_platform", "ads.android.interstitial="};
    Start(Answer::Fill, o);
    EXPECT_EQ(rec->banners.size(), 0u) << "a switched-off format is never requested";
    EXPECT_EQ(rec->RequestCount(AdFormat::Interstitial), 0);
    EXPECT_EQ(AdMobHandler::adUnitId_android_interstitial, "unexpected_platform") << "a missing id switches it off";
    EXPECT_EQ(rec->RequestCount(AdFormat::Rewarded), 1);
    // There is neither a banner nor an interstitial here, so these calls must simply return. The
    // request to show the banner is still recorded.
    AdMobHandler::ShowBannerAd();
    AdMobHandler::HideBannerAd();
    AdMobHandler::ShowInterstitialAd();
    EXPECT_EQ(Services::Count("ads", "ShowBannerAd"), 1);

    h = nullptr;
    Start();
    AdMobHandler::ShowBannerAd();
    EXPECT_TRUE(rec->LastBanner()->visible);
    AdMobHandler::HideBannerAd();
    EXPECT_FALSE(rec->LastBanner()->visible);
}

TEST_F(AdsTest, TrackingOutcomesStoreTheConsentAndLoadWithTheIosUnits) {
    Start(Answer::Pending);
    // Clears the banner flag set at start-up. Without this, DeniedTracking would find the banner
    // already requested and create no second one.
    AdMobHandler::DestroyAllAds();
    AdMobHandler::DeniedTracking();
    EXPECT_EQ(Prefs::GetString("AdvetisementStatus"), "nonpersonalized");
    EXPECT_EQ(AdMobHandler::adUnitId_ios_banner, "ca-app-pub-0000000000000000/2000000001");
    ASSERT_EQ(rec->banners.size(), 2u);
    EXPECT_FALSE(rec->LastBanner()->visible);
    // The newest request already carries npa, so the consent is stored before the ads are asked
    // for, not after.
    EXPECT_TRUE(rec->requests.back().request.HasExtra("npa", "1"));
    AdMobHandler::AllowedTracking();
    EXPECT_EQ(Prefs::GetString("AdvetisementStatus"), "personalized");
}

} // namespace
