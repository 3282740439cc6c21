// The actions of the privacy popup and of the ads popup. The privacy popup's agree box enables
// its accept button; accepting stores the consent "personalized" and starts the home screen.
// The ads popup, opened from the settings panel, switches between personalised and
// non-personalised ads: the choice is stored when an option is pressed and reaches the banner
// and the interstitial when the popup closes (they are released and requested again).
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Toggle;
} // namespace engine

namespace Carrom {

class ChangeAdsStaus : public engine::Component {
public:
    engine::Ref<engine::GameObject> AdsPopup;
    engine::Ref<engine::Toggle> myToggle;
    engine::Ref<engine::Image> PrivacyTick;
    engine::Ref<engine::Button> PrivacyAcceptButton;
    engine::Ref<engine::GameObject> PrivacyPopup;
    engine::Ref<engine::GameObject> settingsCanvas;
    engine::Ref<engine::GameObject> PersonalizeButton, NonPersonalizeButton;
    /// The button that opens the ads popup, and the settings panel it is placed in at start (it
    /// ships with this popup, so the settings panel's own data stays as it is).
    engine::Ref<engine::GameObject> adsSettingsButton, settingsPanel;

    void Read(engine::PropertyReader& r) override;
    void Awake() override;
    void Start() override;

    void showAdspopup();
    void removeAdspopup();
    void personalizeAdButtonClick();
    void nonPersonalizeAdButtonClick();
    void changeAdsMode();
    void OpenPrivacyPolicy();
    void Services_hlink();
    void ToggleHandling();
    void PrivacySetting();

    /// The page addresses: a URL as configured, or a path inside the assets folder as file://.
    static std::string PageUrl(const std::string& configKey, const std::string& shippedPage);

private:
    void SetAlphas(float personalised, float nonPersonalised);
};

} // namespace Carrom
