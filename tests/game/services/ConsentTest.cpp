// Consent on the home screen, tapped as a player does: the privacy popup of a first launch with
// its agree box and accept button, the home screen that starts only after acceptance, the links
// to the shipped pages, and the ads popup reached from the settings panel.
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/AdsRecorder.h"
#include "engine/platform/Application.h"
#include "engine/platform/Services.h"
#include "engine/render/Animator.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/hub/HomeSceneScript.h"
#include "game/services/AdMobHandler.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;

namespace {

// Plays the home scene's consent popups through the harness: tests tap objects by their hierarchy
// path, then read the results from the preferences, the opened addresses and the recorded ad and
// analytics calls. Each test calls Start itself, since the launch mode and the settings must be
// fixed before the harness is built. Later steps of a test build on the state earlier taps left,
// so their order matters.
constexpr const char* kPopup = "/PrivacyPolicyPopup";
constexpr const char* kToggle = "/PrivacyPolicyPopup/Panel/Agree/AgreeToggle";
constexpr const char* kAccept = "/PrivacyPolicyPopup/Panel/AcceptButton";

// A file that cannot be opened gives an empty string, so a search in the result fails the check
// instead of stopping the test.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ConsentTest : public ::testing::Test {
protected:
    void SetUp() override { Services::ClearCalls(); }
    // The new harness is built before the assignment destroys the old one, so a test that starts
    // twice resets h first. The two steps let the scene come up before the first tap.
    void Start(bool firstLaunch, std::vector<std::string> sets = {}) {
        HarnessOptions o;
        o.firstLaunch = firstLaunch;
        o.sets = std::move(sets);
        h = std::make_unique<Harness>(o);
        ASSERT_TRUE(h->ok());
        h->Step(2);
    }
    // False means either a disabled button or no object at that path, so a check for false only
    // proves something once the popup is known to exist.
    bool Interactable(const char* path) const {
        GameObject* g = GameObject::Find(path);
        return g && g->GetComponent<Button>()->interactable();
    }
    // Has no null check: the object must be found and must carry an Image.
    float Alpha(const char* path) const { return GameObject::Find(path)->GetComponent<Image>()->color().a; }
    // A missing hub or animator also counts as not animating.
    bool HomeAnimating() const {
        auto* hub = Carrom::HomeSceneScript::Instance();
        return hub && hub->HomeScreenAnimator && hub->HomeScreenAnimator->enabled();
    }
    std::unique_ptr<Harness> h;
};

TEST_F(ConsentTest, FirstLaunchAsksOnceAndAcceptingNeedsTheAgreeBox) {
    Start(true);
    ASSERT_NE(GameObject::Find(kPopup), nullptr) << "the privacy popup shows on a first launch";
    EXPECT_FALSE(Interactable(kAccept));
    EXPECT_FALSE(Prefs::HasKey("AdvetisementStatus"));
    // Longer than the one second delay that follows acceptance, so a home screen that did not wait
    // would already be animating.
    h->StepSeconds(1.5f);
    EXPECT_FALSE(HomeAnimating()) << "the home screen waits for the answer";

    // A tap on the disabled accept button does nothing.
    ASSERT_TRUE(h->TapObject(kAccept));
    // The tap itself reports success even on a disabled button, so only the popup still being
    // there shows that nothing was accepted.
    EXPECT_NE(GameObject::Find(kPopup), nullptr);

    const char* tick = "/PrivacyPolicyPopup/Panel/Agree/AgreeToggle/Tick";
    ASSERT_TRUE(h->TapObject(kToggle));
    EXPECT_TRUE(Interactable(kAccept));
    EXPECT_FLOAT_EQ(Alpha(tick), 1.f);
    ASSERT_TRUE(h->TapObject(kToggle));
    EXPECT_FALSE(Interactable(kAccept)) << "unticking disables it again";
    EXPECT_FLOAT_EQ(Alpha(tick), 0.f);
    // The third tap leaves the box ticked, which the accept button needs next.
    ASSERT_TRUE(h->TapObject(kToggle));

    ASSERT_TRUE(h->TapObject(kAccept));
    EXPECT_EQ(GameObject::Find(kPopup), nullptr);
    EXPECT_EQ(Prefs::GetString("AdvetisementStatus"), "personalized");
    // Reads the file itself, because the value returned by Prefs would not prove that it was
    // written.
    EXPECT_NE(ReadFile(Prefs::File()).find("personalized"), std::string::npos) << "written to disk at once";
    h->StepSeconds(1.1f);
    EXPECT_TRUE(HomeAnimating()) << "the home screen starts one second after acceptance";

    // The next start asks nothing and the home screen starts by itself.
    ASSERT_TRUE(h->Restart());
    h->Step(2);
    EXPECT_EQ(GameObject::Find(kPopup), nullptr);
    h->StepSeconds(1.1f);
    EXPECT_TRUE(HomeAnimating());
}

TEST_F(ConsentTest, LinksOpenTheShippedPagesOrTheConfiguredAddresses) {
    Start(true);
    ASSERT_TRUE(h->TapObject("/PrivacyPolicyPopup/Panel/PolicyLink"));
    ASSERT_TRUE(h->TapObject("/PrivacyPolicyPopup/Panel/TermsLink"));
    const auto& urls = Application::OpenedUrls();
    ASSERT_EQ(urls.size(), 2u);
    for (const auto& [url, page] : {std::pair{urls[0], "privacy.html"}, std::pair{urls[1], "terms.html"}}) {
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(url.rfind("file://", 0), 0u) << url;
        EXPECT_NE(url.find(std::string("Pages/") + page), std::string::npos) << url;
        EXPECT_TRUE(std::filesystem::is_regular_file(url.substr(7))) << url;
    }
    EXPECT_TRUE(h->LogContains("OpenPrivacyPolicy"));

    h.reset();
    Start(true, {"pages.privacy=https://pages.example.com/privacy/", "pages.terms=https://pages.example.com/termsofservice/"});
    ASSERT_TRUE(h->TapObject("/PrivacyPolicyPopup/Panel/PolicyLink"));
    ASSERT_TRUE(h->TapObject("/PrivacyPolicyPopup/Panel/TermsLink"));
    // Comparing the whole list also requires that the two file addresses of the first run are
    // gone.
    EXPECT_EQ(Application::OpenedUrls(),
              (std::vector<std::string>{"https://pages.example.com/privacy/", "https://pages.example.com/termsofservice/"}));
}

TEST_F(ConsentTest, TheAdsPopupFromSettingsShowsTheChoiceAndAppliesItWhenClosed) {
    // One round: the stored preference, the spelling sent to analytics, and the alpha of both
    // buttons, 1 for the current choice and 0.2 for the other.
    struct Case {
        const char* stored;
        const char* sent;
        float personalise, nonPersonalise;
    };
    // The order matters: the nonpersonalized round comes last, and its open popup and stored value
    // are what the rest of the test works on.
    for (const Case& c : {Case{"personalized", "Personalized", 1.f, 0.2f}, Case{"nonpersonalized", "NonPersonalized", 0.2f, 1.f}}) {
        SCOPED_TRACE(c.stored);
        // The old harness goes before the calls are cleared, so the single showAdspopup counted
        // below belongs to this round.
        h.reset();
        Services::ClearCalls();
        Start(false);
        // Set after the start, so the popup has to read the preference when it opens, while the
        // banner was already requested without it.
        Prefs::SetString("AdvetisementStatus", c.stored);
        ASSERT_TRUE(h->TapObject("/HomeCanvas/SettingsButton"));
        h->StepSeconds(0.4f);
        ASSERT_TRUE(h->TapObject("/HomeCanvas/Settings/Panel/AdsSettingsButton")) << "the button sits in the settings panel";
        ASSERT_NE(GameObject::Find("/AdsConsent/AdsPopup"), nullptr);
        ASSERT_EQ(Services::Count("analytics", "showAdspopup"), 1);
        EXPECT_EQ(Services::Calls().back().params, (std::map<std::string, std::string>{{"Action", c.sent}}));
        EXPECT_FLOAT_EQ(Alpha("/AdsConsent/AdsPopup/Panel/PersonalizeButton"), c.personalise);
        EXPECT_FLOAT_EQ(Alpha("/AdsConsent/AdsPopup/Panel/NonPersonalizeButton"), c.nonPersonalise);
    }

    // The banner was loaded at start with the consent of then ("personalized"). Pressing the
    // options stores each choice at once; the banner keeps its request until the popup closes.
    RecordingAds* rec = RecordingAds::Current();
    // Kept so that its destroyed flag can be read after closing and the replacement can be told
    // apart from it.
    auto banner = rec->LastBanner();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->loads.back().extras.empty());
    // The last round stored nonpersonalized, so this press really changes the value, and the next
    // one changes it back.
    ASSERT_TRUE(h->TapObject("/AdsConsent/AdsPopup/Panel/PersonalizeButton"));
    EXPECT_EQ(Prefs::GetString("AdvetisementStatus"), "personalized");
    EXPECT_FLOAT_EQ(Alpha("/AdsConsent/AdsPopup/Panel/PersonalizeButton"), 1.f);
    EXPECT_FLOAT_EQ(Alpha("/AdsConsent/AdsPopup/Panel/NonPersonalizeButton"), 0.2f);
    ASSERT_TRUE(h->TapObject("/AdsConsent/AdsPopup/Panel/NonPersonalizeButton"));
    EXPECT_EQ(Prefs::GetString("AdvetisementStatus"), "nonpersonalized");
    EXPECT_FLOAT_EQ(Alpha("/AdsConsent/AdsPopup/Panel/PersonalizeButton"), 0.2f);
    EXPECT_FLOAT_EQ(Alpha("/AdsConsent/AdsPopup/Panel/NonPersonalizeButton"), 1.f);
    EXPECT_EQ(rec->LastBanner(), banner);
    EXPECT_FALSE(banner->destroyed);
    // Counted after both option presses, so the difference below comes from closing the popup
    // alone.
    const size_t before = rec->requests.size();

    ASSERT_TRUE(h->TapObject("/AdsConsent/AdsPopup/Panel/DoneButton"));
    EXPECT_EQ(GameObject::Find("/AdsConsent/AdsPopup"), nullptr);
    EXPECT_TRUE(banner->destroyed);
    ASSERT_NE(rec->LastBanner(), banner);
    EXPECT_TRUE(rec->LastBanner()->loads.back().HasExtra("npa", "1")) << "the new banner follows the choice";
    ASSERT_EQ(rec->requests.size(), before + 2) << "a new banner and a new interstitial; the rewarded ad stays";
    // The interstitial is requested after the banner, so it is the last entry, and it must carry
    // the new choice too.
    EXPECT_EQ(rec->requests.back().format, AdFormat::Interstitial);
    EXPECT_TRUE(rec->requests.back().request.HasExtra("npa", "1"));
}

} // namespace
