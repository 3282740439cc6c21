/*
 * Connects the buttons of the privacy and ads popups to the stored consent and to AdMobHandler.
 * Scene actions reach the methods by their registered names. Both popups write the same setting,
 * "AdvetisementStatus", which AdMobHandler reads whenever it builds a request, so the setting has
 * to be written before ads are loaded. Accepting the terms loads ads for the first time, while
 * closing the ads popup releases and reloads them. The legal pages open through PageUrl, from a
 * configured address or from the shipped assets.
 */
#include "game/services/ChangeAdsStaus.h"

#include <spdlog/spdlog.h>

#include "engine/app/Config.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/platform/Application.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SFXManager.h"
#include "game/hub/HomeSceneScript.h"
#include "game/services/AdMobHandler.h"
#include "game/services/AdmobClass.h"
#include "game/services/InitFlurry.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::ChangeAdsStaus, ChangeAdsStaus, "ChangeAdsStaus");

namespace {
const bool registered = [] {
    using engine::ui::Actions;
    using Fn = std::function<void(ChangeAdsStaus&, const engine::ActionArg&)>;
    // Wraps a method without parameters as an action and drops the action's argument. The name is
    // a separate string, so renaming a method does not change the action it is registered under.
    auto add = [](const char* name, void (ChangeAdsStaus::*m)()) {
        Actions::Register<ChangeAdsStaus>("ChangeAdsStaus", name, Fn([m](ChangeAdsStaus& c, const engine::ActionArg&) { (c.*m)(); }));
    };
    add("showAdspopup", &ChangeAdsStaus::showAdspopup);
    add("removeAdspopup", &ChangeAdsStaus::removeAdspopup);
    add("personalizeAdButtonClick", &ChangeAdsStaus::personalizeAdButtonClick);
    add("nonPersonalizeAdButtonClick", &ChangeAdsStaus::nonPersonalizeAdButtonClick);
    add("changeAdsMode", &ChangeAdsStaus::changeAdsMode);
    add("OpenPrivacyPolicy", &ChangeAdsStaus::OpenPrivacyPolicy);
    add("Services_hlink", &ChangeAdsStaus::Services_hlink);
    add("ToggleHandling", &ChangeAdsStaus::ToggleHandling);
    add("PrivacySetting", &ChangeAdsStaus::PrivacySetting);
    return true;
}();

void PlayHomeButton() {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound("HomeButton");
}

// Replaces the whole colour, so a tint on the image is lost and only the alpha differs. A missing
// object or one without an Image is skipped.
void SetWhite(engine::GameObject* g, float alpha) {
    if (!g) return;
    if (auto* img = g->GetComponent<engine::Image>()) img->SetColor(engine::Color::White().WithAlpha(alpha));
}

bool HasScheme(const std::string& s) {
    size_t colon = s.find("://");
    return colon != std::string::npos && colon > 0;
}
} // namespace

void ChangeAdsStaus::Read(engine::PropertyReader& r) {
    r.Ref("AdsPopup", AdsPopup);
    r.Ref("myToggle", myToggle, true);
    r.Ref("PrivacyTick", PrivacyTick, true);
    r.Ref("PrivacyAcceptButton", PrivacyAcceptButton, true);
    r.Ref("PrivacyPopup", PrivacyPopup, true);
    r.Ref("settingsCanvas", settingsCanvas, true);
    r.Ref("PersonalizeButton", PersonalizeButton);
    r.Ref("NonPersonalizeButton", NonPersonalizeButton);
    r.Ref("adsSettingsButton", adsSettingsButton, true);
    r.Ref("settingsPanel", settingsPanel, true);
}

void ChangeAdsStaus::Awake() {
    if (adsSettingsButton && settingsPanel)
        adsSettingsButton->transform().SetParent(&settingsPanel->transform(), false);
}

void ChangeAdsStaus::Start() {
    if (AdsPopup) AdsPopup->SetActive(false);
}

void ChangeAdsStaus::ToggleHandling() {
    PlayHomeButton();
    // A missing toggle counts as unticked, which keeps the accept button disabled.
    bool on = myToggle && myToggle->isOn();
    // The tick is hidden through its alpha, so its object stays active.
    if (PrivacyTick) PrivacyTick->SetColor(engine::Color::White().WithAlpha(on ? 1.f : 0.f));
    if (PrivacyAcceptButton) PrivacyAcceptButton->SetInteractable(on);
}

void ChangeAdsStaus::PrivacySetting() {
    PlayHomeButton();
    if (PrivacyPopup) PrivacyPopup->SetActive(false);
    // Stored before the ads are loaded below, because LoadAds returns early while this key is
    // missing.
    engine::Prefs::SetString("AdvetisementStatus", "personalized");
    engine::Prefs::Save();
    // The ads waited for this answer; they load hidden, as at start-up.
    if (AdmobClass::_isInitialized) {
        // Skipped while the SDK is still starting; its completion callback then finds the consent
        // stored and, unless test units are in use, makes the same two calls itself.
        AdMobHandler::LoadAds();
        AdMobHandler::HideBannerQuietly();
    }
    if (settingsCanvas) settingsCanvas->SetActive(true);
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) hub->StartAnimations();
}

std::string ChangeAdsStaus::PageUrl(const std::string& configKey, const std::string& shippedPage) {
    std::string v = engine::Config::GetString(configKey, shippedPage);
    // A mail address has no "://", so it needs its own test; rfind with position 0 matches only at
    // the start of the string.
    if (HasScheme(v) || v.rfind("mailto:", 0) == 0) return v;
    // A path inside the shipped assets.
    std::error_code ec;
    // The weak form accepts a path whose last parts do not exist, and the error code overload
    // reports file system errors without throwing.
    auto file = std::filesystem::weakly_canonical(engine::Application::StreamingAssetsPath() / v, ec);
    return "file://" + file.generic_string();
}

void ChangeAdsStaus::OpenPrivacyPolicy() {
    spdlog::info("OpenPrivacyPolicy");
    engine::Application::OpenURL(PageUrl("pages.privacy", "Pages/privacy.html"));
}

void ChangeAdsStaus::Services_hlink() {
    spdlog::info("in Servicey_hlink");
    engine::Application::OpenURL(PageUrl("pages.terms", "Pages/terms.html"));
}

void ChangeAdsStaus::SetAlphas(float personalised, float nonPersonalised) {
    SetWhite(PersonalizeButton.get(), personalised);
    SetWhite(NonPersonalizeButton.get(), nonPersonalised);
}

void ChangeAdsStaus::showAdspopup() {
    spdlog::info("showAdspopup");
    if (AdsPopup) AdsPopup->SetActive(true);
    // Any stored value other than "personalized" is shown and logged as the non-personalised
    // choice, the same split CreateAdRequest makes.
    bool personalised = engine::Prefs::GetString("AdvetisementStatus") == "personalized";
    InitFlurry::LogFlurry("showAdspopup", "Action", personalised ? "Personalized" : "NonPersonalized");
    if (personalised) SetAlphas(1, 0.2f);
    else SetAlphas(0.2f, 1);
}

void ChangeAdsStaus::personalizeAdButtonClick() {
    SetAlphas(1, 0.2f);
    engine::Prefs::SetString("AdvetisementStatus", "personalized");
}

void ChangeAdsStaus::nonPersonalizeAdButtonClick() {
    SetAlphas(0.2f, 1);
    engine::Prefs::SetString("AdvetisementStatus", "nonpersonalized");
}

void ChangeAdsStaus::removeAdspopup() {
    if (AdsPopup) AdsPopup->SetActive(false);
    changeAdsMode();
}

// The release has to come first, since the request methods return at once for a format whose flag
// is still set. It runs at every closing of the popup, even if the choice did not change.
void ChangeAdsStaus::changeAdsMode() {
    AdMobHandler::DestroyAllAds();
    AdMobHandler::LoadAds();
}

} // namespace Carrom
