// Frames of the consent popups, the house ads and a toast, drawn by the real desktop services at a
// phone's size: the privacy popup of a first launch, the ads popup from the settings, the banner
// on level selection, an interstitial with its close button, a rewarded ad in mid-countdown, the
// ad inspector and a toast. They are written to $CARROM_FRAMES_DIR when set (for review), else
// to the harness's data folder.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/platform/AdsDesktop.h"
#include "engine/platform/Services.h"
#include "engine/platform/ToastDesktop.h"
#include "engine/testing/Harness.h"
#include "game/services/AdMobHandler.h"
#include "game/services/AdmobClass.h"
#include "game/services/Toast.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;
using Carrom::AdMobHandler;

namespace {

TEST(AdFrames, ConsentHouseAdsAndToast) {
    int64_t now = 1000;
    Services::SetClock([&] { return now; });
    HarnessOptions o;
    o.width = 720;
    o.height = 1280;
    o.realServices = true;
    o.firstLaunch = true;
    Harness h(o);
    ASSERT_TRUE(h.ok());
    const char* env = std::getenv("CARROM_FRAMES_DIR");
    std::filesystem::path dir = env && *env ? std::filesystem::path(env) : h.dataDir();
    std::filesystem::create_directories(dir);
    auto save = [&](const std::string& what) {
        std::filesystem::path f = dir / ("services_" + what + ".png");
        EXPECT_TRUE(h.SaveFrame(f)) << f;
        EXPECT_GT(std::filesystem::file_size(f), 10000u) << f;
    };
    auto* ads = dynamic_cast<HouseAdNetwork*>(&Services::Ads());
    ASSERT_NE(ads, nullptr);

    h.StepSeconds(0.5f);
    save("privacy_popup");
    ASSERT_TRUE(h.TapObject("/PrivacyPolicyPopup/Panel/Agree/AgreeToggle"));
    ASSERT_TRUE(h.TapObject("/PrivacyPolicyPopup/Panel/AcceptButton"));
    h.StepSeconds(1.8f);
    ASSERT_TRUE(h.TapObject("/HomeCanvas/SettingsButton"));
    h.StepSeconds(0.4f);
    save("settings_ad_choices");
    ASSERT_TRUE(h.TapObject("/HomeCanvas/Settings/Panel/AdsSettingsButton"));
    h.Step();
    save("ads_popup");
    ASSERT_TRUE(h.TapObject("/AdsConsent/AdsPopup/Panel/DoneButton"));

    // Level selection shows the banner half a second after it opens.
    ASSERT_TRUE(h.TapObject("/PlayButton"));
    ASSERT_TRUE(h.StepUntil([] { return SceneManager::GetActiveScene()->buildIndex() == 1; }, 60));
    h.StepSeconds(1.f);
    ASSERT_TRUE(ads->BannerVisible());
    save("banner_level_select");

    ASSERT_NE(AdMobHandler::interstitial, nullptr);
    AdMobHandler::ShowInterstitialAd();
    h.Step();
    ASSERT_EQ(ads->Showing(), AdFormat::Interstitial);
    h.StepSeconds(3.1f);
    ASSERT_TRUE(ads->CloseButtonVisible());
    save("interstitial");
    ASSERT_TRUE(ads->PressClose());
    h.Step();

    now += 40; // past the pacing delay
    ASSERT_NE(AdMobHandler::rewardBasedVideo, nullptr);
    AdMobHandler::ShowRewardBasedVideoAd();
    h.StepSeconds(2.f);
    ASSERT_EQ(ads->Showing(), AdFormat::Rewarded);
    EXPECT_NEAR(ads->RewardSecondsLeft(), 3.0, 0.05);
    save("rewarded_countdown");
    ASSERT_TRUE(ads->PressClose());
    h.Step();

    if (auto* admob = Carrom::AdmobClass::Instance()) admob->OpenAdInspector();
    h.Step();
    save("ad_inspector");
    ASSERT_TRUE(ads->PressClose());

    Carrom::Toast::ShowToast("Video Not Loaded!", "LENGTH_SHORT");
    h.StepSeconds(0.5f);
    save("toast");
    Services::SetClock(nullptr);
}

} // namespace
