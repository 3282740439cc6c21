// The house ads over the real screens: closing the ad choices popup keeps the home screen's
// banner hidden, and the back key under a full-screen ad only closes the ad.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/platform/AdsDesktop.h"
#include "engine/platform/Services.h"
#include "engine/testing/Harness.h"
#include "game/services/AdMobHandler.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;
using Carrom::AdMobHandler;

namespace {

class AdsOverScreens : public ::testing::Test {
protected:
    void SetUp() override {
        Services::SetClock([this] { return now; });
        HarnessOptions o;
        o.realServices = true;
        h = std::make_unique<Harness>(o);
        ASSERT_TRUE(h->ok());
        ads = dynamic_cast<HouseAdNetwork*>(&Services::Ads());
        ASSERT_NE(ads, nullptr);
        h->StepSeconds(2.f); // the ads are initialised and loaded
    }
    void TearDown() override {
        h.reset();
        Services::SetClock(nullptr);
    }
    int64_t now = 1000;
    std::unique_ptr<Harness> h;
    HouseAdNetwork* ads = nullptr;
};

TEST_F(AdsOverScreens, ClosingTheAdChoicesPopupKeepsTheHomeScreensBannerHidden) {
    ASSERT_FALSE(ads->BannerVisible()) << "the home screen shows no banner";
    for (const char* closer : {"DoneButton", "CloseButton"}) {
        ASSERT_TRUE(h->TapObject("/HomeCanvas/SettingsButton"));
        h->StepSeconds(0.4f);
        ASSERT_TRUE(h->TapObject("/HomeCanvas/Settings/Panel/AdsSettingsButton"));
        h->Step();
        ASSERT_TRUE(h->TapObject(std::string("/AdsConsent/AdsPopup/Panel/") + closer)) << closer;
        h->StepSeconds(1.5f); // the new banner has loaded
        EXPECT_FALSE(ads->BannerVisible()) << closer << ": a banner came up over the home buttons";
        ASSERT_TRUE(h->TapObject("/HomeCanvas/SettingsButton")); // closes the panel
        h->StepSeconds(0.4f);
    }
    // The screen that wants it still gets it.
    AdMobHandler::ShowBannerAd();
    h->Step();
    EXPECT_TRUE(ads->BannerVisible());
}

TEST_F(AdsOverScreens, BackUnderAnInterstitialOnlyClosesItOnceItsCloseButtonShows) {
    ASSERT_TRUE(h->TapObject("/PlayButton"));
    ASSERT_TRUE(h->StepUntil([] { return SceneManager::GetActiveScene()->buildIndex() == 1; }, 60));
    h->StepSeconds(1.f);
    ASSERT_NE(AdMobHandler::interstitial, nullptr);
    AdMobHandler::ShowInterstitialAd();
    h->Step();
    ASSERT_EQ(ads->Showing(), AdFormat::Interstitial);

    h->PressBack(); // before its close button: nothing at all
    h->Step(2);
    EXPECT_EQ(ads->Showing(), AdFormat::Interstitial);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1) << "the scene under the ad changed";
    EXPECT_FALSE(SceneManager::HasPendingLoad());

    h->StepSeconds(3.1f);
    ASSERT_TRUE(ads->CloseButtonVisible());
    h->PressBack();
    h->Step(2);
    EXPECT_FALSE(ads->Showing()) << "back closes the ad";
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);

    h->PressBack();
    h->Step(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0) << "then back works as before";
}

} // namespace
