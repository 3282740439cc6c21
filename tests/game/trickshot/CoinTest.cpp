// Judging a shot when the coin comes to rest: the ring order, the recorded progress (a new best,
// a replay below it, a rewarded grant), the result popup's timing, and the popup's buttons.
#include "BoardFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hub/LevelInfo.h"
#include "game/trickshot/ShowAdsButton.h"

namespace boardtest {

namespace {
// Target centre in world coordinates; the table's y is one lower.
constexpr Vector2 kTarget{0, 3};

// Every level gets the same layout, so tests that open level 4 or level 12 differ only by the
// level number. The target goes in one lower than kTarget, y 2 for a world y of 3, which lets
// Settle work in world coordinates.
engine::Json LevelTable(int n, int count = 1) {
    engine::Json t = engine::Json::object();
    for (int i = 1; i <= count; ++i)
        t["Level" + std::to_string(i)] = BasicLevel({0, -6, 0}, {-4, -3, 0}, {kTarget.x, kTarget.y - 1, 0});
    (void)n;
    return t;
}

// Counts what the recorder holds since the last ClearCalls. Start clears it after opening the
// level, so the calls made by loading don't count.
int Calls(const std::string& service, const std::string& name) { return engine::Services::Count(service, name); }

// Matches on the call name alone, whatever the service, and one matching call among many is
// enough. The key is looked up with count first because at would throw on a call that lacks it.
bool HasCall(const std::string& name, const std::string& key, const std::string& value) {
    for (const auto& c : engine::Services::Calls())
        if (c.name == name && c.params.count(key) && c.params.at(key) == value) return true;
    return false;
}
} // namespace

class CoinTest : public BoardTest {
protected:
    /// Level n of a table of `count` levels, with the given best score stored.
    void Start(int n, int best = 0, int totalStars = 0, int count = 10) {
        // Only level n carries the given best; the others start at 0. TOTAL_STARS is stored
        // separately and need not equal the sum of the scores, so a test can pick any total and
        // check just the difference a shot makes.
        engine::Json score = engine::Json::object();
        for (int i = 1; i <= count; ++i)
            score["Level" + std::to_string(i)] = engine::Json{{"score", i == n ? best : 0}, {"gold", 10}};
        hub()->scoreArray = score;
        engine::Prefs::SetInt("TOTAL_STARS", totalStars);
        hub()->CounterRateUs = 0;
        // Scores, total and the rating counter are set before the level opens, so the board starts
        // from them. Calls and logs are cleared afterwards, which leaves a test with only what its
        // own shot produced.
        Open(LevelTable(n, count), n);
        engine::Services::ClearCalls();
        h->ClearLogs();
    }
    /// The coin comes to rest at `offset` from the target's centre after a shot that moved it.
    void Settle(Vector2 offset) {
        Find("Coin")->transform().SetPosition({kTarget.x + offset.x, kTarget.y + offset.y, 0});
        Body("Coin")->SetVelocity({0.5f, 0}); // just above the moving threshold
        h->Step();
        // The step at half a unit per second has shifted the coin by a little under a hundredth of
        // a unit. It is stopped and put back, so the judging step sees exactly the requested
        // offset, even for shots near a ring's edge.
        Body("Coin")->SetVelocity({0, 0});
        Find("Coin")->transform().SetPosition({kTarget.x + offset.x, kTarget.y + offset.y, 0});
        h->Step();
    }
    // FindAny also returns inactive objects, which the tests rely on: they read activeSelf on the
    // popup while it is still hidden.
    engine::GameObject* Popup() const { return FindAny("Coin/PopUp"); }
    engine::GameObject* PopupPart(const std::string& name) const { return FindAny("Coin/PopUp/Background/" + name); }
    // A star counts once its alpha is exactly 1, so one that is still partly transparent is not
    // lit. The timing tests therefore measure the moment a star is fully shown.
    int LitStars() const {
        int n = 0;
        for (auto& img : coin()->starimages) n += img->color().a == 1.f;
        return n;
    }
    float ButtonX(const std::string& name) const {
        return PopupPart(name)->GetComponent<engine::RectTransform>()->anchoredPosition().x;
    }
    // NextLevel stands in for the popup's buttons as a group; the tests take its state as the end
    // of the reveal.
    bool ButtonsUsable() const { return PopupPart("NextLevel")->GetComponent<engine::Button>()->interactable(); }
    /// Steps until the popup's buttons are usable (the whole reveal).
    void FinishReveal() { ASSERT_TRUE(h->StepUntil([&] { return ButtonsUsable(); }, 600)); }
};

TEST_F(CoinTest, RingUnderTheCentreDecidesTheStarsInnerFirst) {
    struct Case {
        Vector2 offset;
        int stars;
        const char* praise;
    };
    // Level 4 has enlarged rings: outer 2.21, middle 0.935, inner 0.45 units.
    for (const Case& c : {Case{{0.2f, 0}, 3, "Awesome"}, Case{{0, 0.7f}, 2, "Great"}, Case{{-1.6f, 0}, 1, "Good"}}) {
        // A fresh start for each case puts the best back to 0. Otherwise the two-star and one-star
        // shots would follow a best of 3, and ScoreOf would stay at 3 instead of showing the stars
        // of this shot.
        Start(4);
        Settle(c.offset);
        EXPECT_TRUE(coin()->goal) << c.praise;
        FinishReveal();
        EXPECT_EQ(coin()->appreciationtext->text(), c.praise);
        EXPECT_EQ(LitStars(), c.stars) << c.praise;
        EXPECT_EQ(hub()->ScoreOf("Level4"), c.stars);
    }
}

TEST_F(CoinTest, FirstCompletionRecordsTheLevelTheBestAndTheStarTotal) {
    Start(4, 0, 5);
    Settle({0, 0.7f});
    // The record's own numbers stay 0 although the shot earned two stars: the stars go to SCORE
    // and TOTAL_STARS. What matters in the record is that the level has one, which marks it as
    // completed.
    EXPECT_EQ(engine::Prefs::GetString("Level4"), R"({"levelNo":0,"levelName":"Level4","stars":0,"TotalCoins":0})");
    EXPECT_EQ(hub()->ScoreOf("Level4"), 2);
    EXPECT_NE(engine::Prefs::GetString("SCORE").find(R"("Level4":{"score":2,"gold":10})"), std::string::npos);
    // The total grows by the gain over the old best: 5 + (2 - 0) = 7.
    EXPECT_EQ(engine::Prefs::GetInt("TOTAL_STARS"), 7);
    EXPECT_TRUE(HasCall("Level Completed", "Action", "Level4"));
    EXPECT_TRUE(HasCall("StarsCollected_Level1-10", "Level 4", "2"));
    FinishReveal();
    EXPECT_TRUE(PopupPart("RewardAd1")->activeSelf()) << "two stars: the video can raise them";
    EXPECT_EQ(Carrom::ShowAdsButton::starRemain(), 1);
}

TEST_F(CoinTest, ReplayBelowTheBestChangesNoScoreButRewritesTheRecord) {
    Start(4, 2, 9);
    // With the key removed first, its presence after the shot can only come from the judging,
    // which shows that the record is written even when the score doesn't improve.
    engine::Prefs::DeleteKey("Level4");
    Settle({-1.6f, 0});
    EXPECT_EQ(hub()->ScoreOf("Level4"), 2);
    EXPECT_EQ(engine::Prefs::GetInt("TOTAL_STARS"), 9);
    EXPECT_TRUE(engine::Prefs::HasKey("Level4"));
    // One star against a best of 2 gains nothing, so no star event is sent. The video is still
    // offered further down, because that choice follows the stars of this shot.
    EXPECT_EQ(Calls("analytics", "StarsCollected_Level1-10"), 0);
    FinishReveal();
    EXPECT_EQ(coin()->appreciationtext->text(), "Good");
    EXPECT_EQ(LitStars(), 1) << "the popup shows this shot, not the best";
    EXPECT_TRUE(PopupPart("RewardAd1")->activeSelf());
}

TEST_F(CoinTest, ThreeStarsAboveABestOfTwoAddOneAndDropTheVideoButton) {
    Start(4, 2, 9);
    Settle({0, 0.1f});
    EXPECT_EQ(hub()->ScoreOf("Level4"), 3);
    // Only the improvement is added: 9 + (3 - 2) = 10. With three stars there is nothing left for
    // a video to raise, and the two remaining buttons stand evenly around the centre at 200 and
    // -200.
    EXPECT_EQ(engine::Prefs::GetInt("TOTAL_STARS"), 10);
    FinishReveal();
    EXPECT_FALSE(PopupPart("RewardAd1")->activeSelf());
    EXPECT_FLOAT_EQ(ButtonX("NextLevel"), 200.f);
    EXPECT_FLOAT_EQ(ButtonX("PlayAgain"), -200.f);
}

TEST_F(CoinTest, RewardedVideoGrantsExactlyTheMissingStars) {
    // The shot earns one star both times, so judging it leaves the total at 20. With a best of 1
    // the grant then adds 2 and gives 22; with a best of 3 it adds nothing, although the popup
    // still goes from one lit star to three.
    for (int best : {1, 3}) {
        Start(12, best, 20, 12); // level 12: plain rings, outer 1.3
        Settle({0, 1.1f});
        FinishReveal();
        ASSERT_EQ(LitStars(), 1);
        ASSERT_TRUE(PopupPart("RewardAd1")->activeSelf());
        ASSERT_TRUE(h->TapObject("/Coin/PopUp/Background/RewardAd1"));
        EXPECT_EQ(Calls("ads", "ShowRewardBasedVideoAd"), 1);
        EXPECT_TRUE(HasCall("Reward ad used on Level", "Action", "Level12"));
        // The ad manager calls back on a coin of its own, which belongs to no scene.
        Carrom::Coin fromAd;
        // The callback runs on an object with no popup or images of its own. It has to reach the
        // coin on the board through shared state, which is why the checks that follow read coin()
        // and not fromAd.
        fromAd.BackFromRewardAd();
        EXPECT_EQ(engine::Prefs::GetInt("TOTAL_STARS"), 20 + (3 - best)) << best;
        EXPECT_EQ(hub()->ScoreOf("Level12"), 3);
        EXPECT_EQ(LitStars(), 3);
        EXPECT_FALSE(PopupPart("RewardAd1")->activeSelf());
        EXPECT_FLOAT_EQ(ButtonX("NextLevel"), 200.f);
        EXPECT_FLOAT_EQ(ButtonX("PlayAgain"), -200.f);
        EXPECT_EQ(coin()->appreciationtext->text(), "Awesome") << "the praise follows the three stars shown";
    }
}

TEST_F(CoinTest, AfterADamagedScoreTableNoLevelsStarsCountTwiceAndNoBestIsOverwritten) {
    // Level 1 best 3 and level 2 best 2 survive in the cut text; level 3 was completed but its
    // entry is lost; level 4 was never played.
    for (int n : {1, 2, 3}) Carrom::LevelInfo::SaveLevelInfo({0, "Level" + std::to_string(n), 0, 0});
    engine::Prefs::SetString("SCORE", R"({"Level1":{"score":3,"gold":10},"Level2":{"score":2,"gold":10},"Level3":{"sco)");
    engine::Prefs::SetInt("TOTAL_STARS", 7);
    // Rebuilds the score table from the damaged text before any level opens. The entries for
    // levels 1 and 2 are whole, while the text breaks off inside level 3's.
    hub()->AddLevelsScore();
    struct Case {
        int level, total;
    };
    // Three stars on each in turn: only level 2's missing star and level 4's three are new.
    for (Case c : {Case{1, 7}, Case{2, 8}, Case{3, 8}, Case{4, 11}, Case{1, 11}}) {
        // Open is used instead of Start, which would replace the rebuilt scores and the total. The
        // cases build on each other: level 1 adds 0, level 2 adds 3 - 2 = 1, level 3 adds 0
        // because its stars may already be in the total, level 4 adds 3, and level 1 again adds 0.
        Open(LevelTable(c.level, 10), c.level);
        Settle({0, 0});
        ASSERT_TRUE(coin()->goal) << c.level;
        EXPECT_EQ(engine::Prefs::GetInt("TOTAL_STARS"), c.total) << "after level " << c.level;
        EXPECT_EQ(hub()->ScoreOf("Level" + std::to_string(c.level)), 3);
    }
    // Reads the stored text back, not the table in memory, to show that SCORE parses again after
    // the damage and that the unplayed level 5 has an entry of 0.
    auto stored = engine::ParseObject(engine::Prefs::GetString("SCORE"), nullptr);
    ASSERT_TRUE(stored);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(engine::ReadInt(engine::Member(*engine::Member(*stored, "Level" + std::to_string(n)), "score")), 3) << n;
    EXPECT_EQ(engine::ReadInt(engine::Member(*engine::Member(*stored, "Level5"), "score")), 0);
}

TEST_F(CoinTest, PopupTitleInkStaysInsideItsHeaderOnEveryShape) {
    for (auto [w, ht] : {std::pair{1080, 1920}, {1080, 2340}, {1536, 2048}}) {
        // The old harness is destroyed before the next one is built. Assigning the new one
        // directly would construct it while the old one was still alive.
        h.reset();
        engine::testing::HarnessOptions o;
        o.width = w;
        o.height = ht;
        o.scene = "HomeScene";
        h = std::make_unique<engine::testing::Harness>(o);
        h->Step();
        Start(4);
        Settle({0, 0.7f});
        ASSERT_TRUE(h->StepUntil([&] { return Popup()->activeSelf(); }, 300));
        h->Step();
        auto* title = PopupPart("Title")->GetComponent<engine::Text>();
        auto* panel = PopupPart("Title")->transform().parent()->gameObject().GetComponent<engine::RectTransform>();
        ASSERT_EQ(title->text(), "Level Complete");
        engine::Rect box = title->rectTransform()->GetScreenRect();
        engine::Rect popup = panel->GetScreenRect();
        // The header band is the picture's top 100 of its 130-unit top border.
        float scale = popup.width / panel->sizeDelta().x;
        // Scale is screen pixels per layout unit. If a panel 800 units wide were drawn 400 pixels
        // wide, scale would be 0.5, the band 50 pixels high, and the ink would have to stay 1
        // pixel above its bottom and 3 below its top.
        float bandBottom = popup.yMax() - 100 * scale, bandTop = popup.yMax();
        // The limits start inverted so that the first drawn glyph sets both. If no glyph is drawn
        // they stay inverted, and the ASSERT_LT after the loop reports it.
        float inkBottom = 1e9f, inkTop = -1e9f;
        for (const auto& g : title->layout().Glyphs()) {
            if (g.page < 0 || g.quad.height <= 0) continue;
            // Layout units are pixels from the box's top-left, y down.
            inkBottom = std::min(inkBottom, box.yMax() - (g.quad.y + g.quad.height));
            inkTop = std::max(inkTop, box.yMax() - g.quad.y);
        }
        ASSERT_LT(inkBottom, inkTop) << w << "x" << ht << ": no glyphs drawn";
        EXPECT_GT(inkBottom, bandBottom + 2 * scale) << w << "x" << ht << ": the descenders hang out of the header";
        EXPECT_LT(inkTop, bandTop - 6 * scale) << w << "x" << ht;
    }
}

TEST_F(CoinTest, PopupOpensTwoSecondsAfterRestAndRevealsStarsHalfASecondApart) {
    Start(4);
    Settle({0, 0.7f});
    const double judged = engine::Time::timeAsDouble();
    EXPECT_FALSE(Popup()->activeSelf());
    EXPECT_FALSE(ButtonsUsable());
    ASSERT_TRUE(h->StepUntil([&] { return Popup()->activeSelf(); }, 300));
    // The tolerance of one and a half frames allows for time advancing in whole steps, so an event
    // can be seen up to a frame late.
    EXPECT_NEAR(engine::Time::timeAsDouble() - judged, 2.0, 1.5 / 60);
    EXPECT_FALSE(FindAny("LevelCanvas")->activeSelf()) << "the victory animation replaces the level canvas";
    EXPECT_TRUE(FindAny("VictoryAnimations")->activeSelf());

    ASSERT_TRUE(h->StepUntil([&] { return h->LogContains("AnimComplete"); }, 300));
    const double animDone = engine::Time::timeAsDouble();
    ASSERT_TRUE(h->StepUntil([&] { return LitStars() == 1; }, 120));
    // Both star times are measured from the end of the animation, 0.5 s and then 1.0 s, so an
    // error in the first interval doesn't add to the second.
    EXPECT_NEAR(engine::Time::timeAsDouble() - animDone, 0.5, 1.5 / 60);
    EXPECT_FALSE(ButtonsUsable());
    ASSERT_TRUE(h->StepUntil([&] { return LitStars() == 2; }, 120));
    EXPECT_NEAR(engine::Time::timeAsDouble() - animDone, 1.0, 1.5 / 60);
    EXPECT_TRUE(ButtonsUsable()) << "usable once the last star is shown";
    EXPECT_EQ(hub()->CounterRateUs, 1);
    int reveals = 0;
    for (const auto& p : engine::Audio::Log()) reveals += p.clip == "star_reveal";
    EXPECT_EQ(reveals, 2);
}

TEST_F(CoinTest, EveryThirdResultWaitsThenAsksForAReviewUnlessRated) {
    for (bool rated : {false, true}) {
        Start(4);
        if (rated) engine::Prefs::SetString("AppRated", "true");
        // Two results are already counted, so this shot is the third. An unrated player gets a
        // one-second wait and one request; a rated one gets neither, yet the counter returns to 0
        // in both cases. The unrated pass runs first because the loop never removes AppRated.
        hub()->CounterRateUs = 2;
        Settle({0, 0.7f});
        ASSERT_TRUE(h->StepUntil([&] { return LitStars() == 2; }, 600));
        const double lastStar = engine::Time::timeAsDouble();
        ASSERT_TRUE(h->StepUntil([&] { return ButtonsUsable(); }, 120));
        EXPECT_NEAR(engine::Time::timeAsDouble() - lastStar, rated ? 0.0 : 1.0, 1.5 / 60) << rated;
        EXPECT_EQ(Calls("review", "RequestReview"), rated ? 0 : 1);
        EXPECT_EQ(hub()->CounterRateUs, 0);
        h->Step(2); // the review flow ends (the recorder answers at once)
    }
}

TEST_F(CoinTest, ACoinRestingOffTheTargetReloadsWithoutAnyEvent) {
    Start(4);
    // The old pointer is kept only for comparison and never dereferenced, since the reload
    // replaces the striker. The offset of 3.5 lies well outside level 4's outer ring of 2.21.
    Carrom::Striker* before = striker();
    Settle({3.5f, 0});
    h->Step();
    EXPECT_NE(striker(), before) << "the level was reloaded";
    EXPECT_TRUE(engine::Services::Calls().empty());
    EXPECT_FALSE(engine::Prefs::HasKey("Level4"));
}

TEST_F(CoinTest, NextLevelWrapsAfterTheLastAndEveryThirdShowsAnInterstitial) {
    Start(2, 0, 0, 3);
    engine::Prefs::SetString("AppRated", "true"); // three results in a row: no review prompt here
    // Starting from level 2 of 3, the advances lead to 3, wrap to 1 and then reach 2. Calls are
    // not cleared between rounds, but each expected number occurs once, so every HasCall needs a
    // call from its own round.
    for (int expected : {3, 1, 2}) {
        Settle({0, 0.2f});
        FinishReveal();
        ASSERT_TRUE(h->TapObject("/Coin/PopUp/Background/NextLevel"));
        h->Step();
        EXPECT_EQ(Carrom::GameManager::levelNumber, expected);
        EXPECT_TRUE(HasCall("Level Started", "Action", std::to_string(expected)));
    }
    EXPECT_EQ(Calls("ads", "ShowInterstitialAd"), 1);
    EXPECT_TRUE(FindAny("LevelCanvas")->activeSelf());
}

TEST_F(CoinTest, PlayAgainReplaysTheLevelWithoutCountingAnAdvance) {
    Start(4);
    Settle({0, 0.2f});
    FinishReveal();
    Carrom::Striker* before = striker();
    ASSERT_TRUE(h->TapObject("/Coin/PopUp/Background/PlayAgain"));
    h->Step();
    EXPECT_NE(striker(), before);
    EXPECT_EQ(Carrom::GameManager::levelNumber, 4);
    EXPECT_TRUE(HasCall("Level Restarted", "Action", "Level4"));
    EXPECT_EQ(hub()->CounterAds, 0);
    EXPECT_TRUE(FindAny("LevelCanvas")->activeSelf());
    EXPECT_FALSE(FindAny("VictoryAnimations")->activeSelf());
}

} // namespace boardtest
