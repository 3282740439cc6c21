#include "game/services/AdMobHandler.h"

#include <spdlog/spdlog.h>

#include "engine/platform/Services.h"

namespace Carrom {

void AdMobHandler::ShowInterstitialAd() { engine::Services::Record({"ads", "ShowInterstitialAd", {}}); }
void AdMobHandler::ShowRewardBasedVideoAd() { engine::Services::Record({"ads", "ShowRewardBasedVideoAd", {}}); }
void AdMobHandler::ShowBannerAd() { engine::Services::Record({"ads", "ShowBannerAd", {}}); }
void AdMobHandler::HideBannerAd() { engine::Services::Record({"ads", "HideBannerAd", {}}); }
void AdMobHandler::LoadAds() { engine::Services::Record({"ads", "LoadAds", {}}); }

} // namespace Carrom
