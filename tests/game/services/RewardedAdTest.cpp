// The rewarded ad from the result popup's video button to the grant: the ad is shown, the next
// one starts loading when the reward is earned, and the level becomes three stars with exactly
// the missing stars added and the popup's remaining buttons spread out.
#include "game/trickshot/BoardFixture.h"

#include "engine/platform/AdsRecorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AdMobHandler.h"

namespace boardtest {
namespace {

using engine::AdFormat;
using Answer = engine::RecordingAds::Answer;

constexpr Vector2 kTarget{0, 3};

class RewardedAdTest : public BoardTest {
protected:
    /// Level 12 with a best of `best`; the coin comes to rest on the outer ring (one star).
    void PlayOneStar(int best, int totalStars) {
        engine::Json table = engine::Json::object();
        engine::Json score = engine::Json::object();
        for (int i = 1; i <= 12; ++i) {
            table["Level" + std::to_string(i)] = BasicLevel({0, -6, 0}, {-4, -3, 0}, {kTarget.x, kTarget.y - 1, 0});
            score["Level" + std::to_string(i)] = engine::Json{{"score", i == 12 ? best : 0}, {"gold", 10}};
        }
        hub()->scoreArray = score;
        engine::Prefs::SetInt("TOTAL_STARS", totalStars);
        engine::Prefs::SetString("AppRated", "true");
        Open(table, 12);
        engine::GameObject* c = Find("Coin");
        for (int i = 0; i < 2; ++i) {
            c->transform().SetPosition({kTarget.x, kTarget.y + 1.1f, 0});
            Body("Coin")->SetVelocity({i == 0 ? 0.5f : 0.f, 0});
            h->Step();
        }
        ASSERT_TRUE(h->StepUntil([&] { return Part("NextLevel")->GetComponent<engine::Button>()->interactable(); }, 600));
    }
    static engine::GameObject* Part(const std::string& name) { return FindAny("Coin/PopUp/Background/" + name); }
    static float X(const std::string& name) {
        return Part(name)->GetComponent<engine::RectTransform>()->anchoredPosition().x;
    }
    int LitStars() const {
        int n = 0;
        for (auto& img : coin()->starimages) n += img->color().a == 1.f;
        return n;
    }
};

TEST_F(RewardedAdTest, TheEarnedRewardGrantsExactlyTheMissingStarsAndLoadsTheNextAd) {
    for (int best : {0, 2}) {
        SCOPED_TRACE("best " + std::to_string(best));
        engine::RecordingAds* rec = engine::RecordingAds::Current();
        rec->Complete(Answer::Fill);
        rec->answer = Answer::Pending;
        auto ad = rec->LastAd(AdFormat::Rewarded);
        ASSERT_NE(ad, nullptr);
        const int before = rec->RequestCount(AdFormat::Rewarded);

        PlayOneStar(best, 20);
        const int afterResult = engine::Prefs::GetInt("TOTAL_STARS");
        EXPECT_EQ(afterResult, 20 + std::max(0, 1 - best));
        ASSERT_EQ(LitStars(), 1);
        ASSERT_TRUE(h->TapObject("/Coin/PopUp/Background/RewardAd1"));
        EXPECT_EQ(ad->showCount, 1);

        ad->Pay(); // the impression: a request while the flag is still set changes nothing
        EXPECT_EQ(rec->RequestCount(AdFormat::Rewarded), before);
        ad->Earn(3, "stars");
        EXPECT_EQ(rec->RequestCount(AdFormat::Rewarded), before + 1) << "the next ad loads while this one shows";
        const int stored = std::max(best, 1);
        EXPECT_EQ(engine::Prefs::GetInt("TOTAL_STARS"), afterResult + 3 - stored);
        EXPECT_EQ(hub()->ScoreOf("Level12"), 3);
        EXPECT_EQ(LitStars(), 3);
        EXPECT_FALSE(Part("RewardAd1")->activeSelf());
        EXPECT_FLOAT_EQ(X("NextLevel"), 200.f);
        EXPECT_FLOAT_EQ(X("PlayAgain"), -200.f);
        EXPECT_TRUE(h->LogContains("Rewarded ad granted a reward: 3 stars"));

        ad->Close();
        EXPECT_EQ(rec->RequestCount(AdFormat::Rewarded), before + 2) << "closing requests again";

        // The next round starts from a fresh app.
        ASSERT_TRUE(h->Restart());
        h->Step();
    }
}

} // namespace
} // namespace boardtest

namespace boardtest {
namespace {

TEST_F(RewardedAdTest, BackUnderAFullScreenAdClosesTheAdAndLeavesTheBoardAlone) {
    engine::RecordingAds* rec = engine::RecordingAds::Current();
    rec->Complete(Answer::Fill);
    rec->answer = Answer::Pending;
    auto ad = rec->LastAd(AdFormat::Rewarded);
    ASSERT_NE(ad, nullptr);
    PlayOneStar(1, 20);
    ASSERT_TRUE(h->TapObject("/Coin/PopUp/Background/RewardAd1"));
    ASSERT_TRUE(ad->shown);
    const int board = engine::SceneManager::GetActiveScene()->buildIndex();

    h->PressBack();
    h->Step(2);
    EXPECT_TRUE(ad->closed) << "back closes the ad";
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), board) << "the scene under the ad did not change";
    EXPECT_NE(coin(), nullptr);
    EXPECT_EQ(engine::Services::Count("analytics", "Back Pressed from level"), 0);
    // Once the ad is gone, back acts on the board again.
    h->PressBack();
    h->Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 1);
}

} // namespace
} // namespace boardtest
