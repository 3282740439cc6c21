// The rate-us popup's branches on the home scene, the toast's two durations, the analytics entry
// points and the review request, all against the recorders.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Services.h"
#include "engine/render/SpriteCache.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/InAppReview.h"
#include "game/services/InitFlurry.h"
#include "game/services/RateUs.h"
#include "game/services/Toast.h"

using namespace engine;
using engine::testing::Harness;
using namespace Carrom;

namespace {

// Checks the rate-us popup on a running home scene, and the toast, analytics and review entry
// points without one. The fixture switches the popup on before each of its tests, which then tap
// stars and buttons and read back the rating, the stored key and the opened address. The remaining
// tests reset the services, call the static functions directly and inspect what was recorded.
class RatingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::ClearCalls();
        h = std::make_unique<Harness>();
        ASSERT_TRUE(h->ok());
        h->Step();
        // The popup is still inactive at this point, so it is reached through its root's transform
        // and switched on by hand; the step after that lets it run a frame before a test uses it.
        GameObject* root = GameObject::Find("/RateUs");
        ASSERT_NE(root, nullptr);
        Transform* t = root->transform().Find("RateUsPopUp");
        ASSERT_NE(t, nullptr);
        popup = &t->gameObject();
        EXPECT_FALSE(popup->activeSelf()) << "hidden until asked for";
        popup->SetActive(true);
        h->Step();
    }
    RateUs* rate() const { return RateUs::Instance(); }
    // Needs a live RateUs instance, so the first test asserts that before calling it.
    bool RateEnabled() const { return rate()->RateButton->interactable(); }
    std::unique_ptr<Harness> h;
    GameObject* popup = nullptr;
};

TEST_F(RatingTest, StarsFillUpToTheTappedOneAndTheRateButtonWaitsForIt) {
    ASSERT_NE(rate(), nullptr);
    ASSERT_EQ(rate()->allStar.size(), 5u);
    EXPECT_FALSE(RateEnabled());
    ASSERT_TRUE(h->TapObject("/RateUs/RateUsPopUp/Panel/RateButton"));
    EXPECT_TRUE(popup->activeSelf()) << "the rate button cannot be pressed before a star";

    const Sprite fill = SpriteCache::Load("Sprites/UI/star_full");
    // Goes up and then down: after 5, a tap on star 1 has to turn the other four grey again, which
    // a rising order would not show.
    for (int tapped : {3, 5, 1}) {
        ASSERT_TRUE(h->TapObject("/RateUs/RateUsPopUp/Panel/Stars/Star" + std::to_string(tapped)));
        EXPECT_EQ(rate()->starCount, tapped);
        EXPECT_TRUE(rate()->isRated);
        EXPECT_TRUE(RateEnabled());
        for (int i = 0; i < 5; ++i) {
            Image* star = rate()->allStar[static_cast<size_t>(i)].get();
            // The index starts at 0 while taps count from 1: after tapping 3, indices 0 to 2 are
            // lit, 3 and 4 are not.
            bool lit = i < tapped;
            // Compares two booleans, so it also fails when an unlit star still has the full
            // texture.
            EXPECT_EQ(star->sprite().texture() == fill.texture(), lit) << "star " << i + 1 << " after " << tapped;
            EXPECT_EQ(star->color(), lit ? Color::White() : Color(0.5f, 0.5f, 0.5f, 1)) << "star " << i + 1;
        }
    }
}

TEST_F(RatingTest, SatisfiedPlayersGoToTheStoreAndTheOthersToTheFeedbackMail) {
    struct Case {
        int stars;
        bool store;
    };
    // 2 and 3 sit on either side of the boundary: two stars open the mail, three open the store.
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{5, true}}) {
        SCOPED_TRACE(c.stars);
        // Undoes the previous round, which stored the key, opened an address and hid the popup;
        // otherwise the checks below could pass on old results.
        Prefs::DeleteKey("AppRated");
        Application::ClearOpenedUrls();
        popup->SetActive(true);
        rate()->onStarTap(c.stars);
        ASSERT_TRUE(h->TapObject("/RateUs/RateUsPopUp/Panel/RateButton"));
        EXPECT_FALSE(popup->activeSelf());
        EXPECT_EQ(Prefs::GetString("AppRated"), "true");
        ASSERT_EQ(Application::OpenedUrls().size(), 1u);
        const std::string& url = Application::OpenedUrls()[0];
        if (c.store) {
            EXPECT_EQ(url, "market://details?id=" + Application::Identifier());
        } else {
            EXPECT_EQ(url, "mailto:support@example.com?subject=Feedback for Pellmar App Google Play&body=Hello, "
                           "Here's my feedback for Pellmar App Version " + Application::Version() + " : ");
        }
    }

    // Not now only hides the popup.
    Prefs::DeleteKey("AppRated");
    Application::ClearOpenedUrls();
    popup->SetActive(true);
    // Four stars would lead to the store, so the empty list below shows that Not now ignores the
    // rating.
    rate()->onStarTap(4);
    ASSERT_TRUE(h->TapObject("/RateUs/RateUsPopUp/Panel/NotNowButton"));
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(Prefs::HasKey("AppRated"));
    EXPECT_TRUE(Application::OpenedUrls().empty());

    // Hiding and showing keeps the rating.
    popup->SetActive(true);
    // Still the 4 set before Not now, so neither hiding nor showing resets the count or disables
    // the rate button.
    EXPECT_EQ(rate()->starCount, 4);
    EXPECT_TRUE(RateEnabled());
}

TEST(Toast, LongIsLongAndAnythingElseIsShort) {
    Services::Reset();
    // The match is exact: lowercase "long" does not count as LENGTH_LONG and gives the short
    // duration.
    for (const auto& [asked, shown] : {std::pair{"LENGTH_LONG", "LENGTH_LONG"}, std::pair{"LENGTH_SHORT", "LENGTH_SHORT"},
                                       std::pair{"long", "LENGTH_SHORT"}, std::pair{"", "LENGTH_SHORT"}}) {
        Services::ClearCalls();
        Toast::ShowToast("Hello", asked);
        // Asserted before indexing, and cleared each round, so entry 0 is this toast's own call.
        ASSERT_EQ(Services::Calls().size(), 1u);
        EXPECT_EQ(Services::Calls()[0].params.at("duration"), shown) << asked;
    }
}

TEST(Analytics, EntryPointsSendOneEventWithAtMostOneParameter) {
    Services::Reset();
    InitFlurry::LogFlurry("Sfx", "Action", "off");
    InitFlurry::LogFlurryWithoutParam("Play Button Pressed");
    InitFlurry::LogFlurry("", "Level 51", "3"); // above level 50 the name is empty, and passed on
    ASSERT_EQ(Services::Calls().size(), 3u);
    EXPECT_EQ(Services::Calls()[0].name, "Sfx");
    EXPECT_EQ(Services::Calls()[0].params, (std::map<std::string, std::string>{{"Action", "off"}}));
    // An event without a parameter has an empty map, not an entry with a blank key.
    EXPECT_TRUE(Services::Calls()[1].params.empty());
    EXPECT_EQ(Services::Calls()[2].name, "");
    // Each space is replaced, the trailing one included, so nothing is trimmed.
    EXPECT_EQ(InitFlurry::ReplaceSpace("Level 12 done "), "Level_12_done_");
}

TEST(Review, TheRequestCompletesWithoutWaiting) {
    Services::Reset();
    // Nothing steps this routine afterwards, so the review call and the completion must both
    // happen within this one call.
    Routine r = InAppReview::RequestInAppReview();
    EXPECT_EQ(Services::Count("review", "RequestReview"), 1);
    EXPECT_TRUE(r.done());
}

} // namespace
