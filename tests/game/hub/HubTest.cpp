// The hub in the real home scene: the score table, the star total, level stepping, the overlay
// rules, the camera fit, a second home scene, and damaged texts.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/data/Assets.h"
#include "engine/data/Json.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/home/LevelSelect.h"
#include "game/hub/HomeSceneScript.h"
#include "game/hub/LevelInfo.h"
#include "game/trickshot/GameManager.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;
using Carrom::GameManager;
using Carrom::HomeSceneScript;

namespace {

// Defaults to a 1080 x 1920 phone; the camera test passes other shapes. Each test still has to
// step the harness before it can reach the hub.
HarnessOptions Home(int w = 1080, int h = 1920) {
    HarnessOptions o;
    o.width = w;
    o.height = h;
    o.scene = "HomeScene";
    return o;
}

// Counts the levels in the shipped asset at run time, so the expectations follow the data when
// levels are added. A missing or unparsable text gives 0, which is why the first test asserts that
// the count is above zero.
size_t ShippedLevelCount() {
    auto text = Assets::LoadText("JSONText/carrom_json");
    auto j = ParseObject(text ? *text : "", nullptr);
    return j ? MemberCount(*j) : 0;
}

class HubTest : public ::testing::Test {
protected:
    // The call record is static and outlives a test. Without clearing it, exact counts such as "no
    // interstitial yet" would include calls made by earlier tests.
    void SetUp() override { Services::ClearCalls(); }
};

TEST_F(HubTest, FirstEntryBuildsTheCompactScoreTableOnceFromTheShippedLevels) {
    Harness h(Home());
    ASSERT_TRUE(h.ok());
    h.Step();
    HomeSceneScript* hub = HomeSceneScript::Instance();
    ASSERT_NE(hub, nullptr);
    // Must come before hub->Levels() below: that call is what reads the shipped table and stores
    // it under CARROM_LEVELS.
    EXPECT_FALSE(Prefs::HasKey("CARROM_LEVELS")) << "the home screen's first frame reads no level";
    EXPECT_EQ(MemberCount(hub->Levels()), ShippedLevelCount());
    EXPECT_EQ(Prefs::GetString("CARROM_LEVELS"), *Assets::LoadText("JSONText/carrom_json"));
    EXPECT_FALSE(Prefs::HasKey("SCORE"));
    hub->AddLevelsScore();
    size_t n = ShippedLevelCount();
    ASSERT_GT(n, 0u);
    // The stored text is compared character by character, so key order and the lack of spaces
    // matter too. For two levels it would be
    // {"Level1":{"score":0,"gold":10},"Level2":{"score":0,"gold":10}}.
    std::string expected = "{";
    for (size_t i = 1; i <= n; ++i)
        expected += (i > 1 ? "," : "") + std::string("\"Level") + std::to_string(i) + "\":{\"score\":0,\"gold\":10}";
    expected += "}";
    EXPECT_EQ(Prefs::GetString("SCORE"), expected);
    EXPECT_FALSE(Prefs::HasKey("TOTAL_STARS"));
    EXPECT_EQ(Carrom::LevelSelect::num, static_cast<int>(n));

    // A later entry parses the stored text instead of rebuilding it.
    Prefs::SetString("SCORE", "{\"Level1\":{\"score\":3,\"gold\":10}}");
    hub->AddLevelsScore();
    EXPECT_EQ(hub->ScoreOf("Level1"), 3);
    EXPECT_EQ(hub->ScoreOf("Level2"), 0) << "a level missing from the table reads 0";
    // A score set for a level that is not in the table adds an entry with the score alone. No gold
    // value is filled in, and the new table is stored at once.
    hub->SetScore("Level2", 2);
    EXPECT_EQ(Prefs::GetString("SCORE"), "{\"Level1\":{\"score\":3,\"gold\":10},\"Level2\":{\"score\":2}}");
}

TEST_F(HubTest, StarTotalAndStrikerCountFollowTheStoredSettings) {
    Harness h(Home());
    h.Step();
    HomeSceneScript* hub = HomeSceneScript::Instance();
    hub->CountStars(0);
    EXPECT_EQ(Prefs::GetInt("TOTAL_STARS"), 0);
    hub->CountStars(5);
    // The total is a running sum that may go negative: 0 + 5 - 7 = -2.
    hub->CountStars(-7);
    EXPECT_EQ(Prefs::GetInt("TOTAL_STARS"), -2) << "no bound: the shop checks before spending";
    EXPECT_EQ(hub->StarsCount(), -2);
    // The panel is hidden on the home screen; its label follows all the same.
    ASSERT_NE(hub->totalStarsCountText.get(), nullptr);
    EXPECT_EQ(hub->totalStarsCountText->gameObject().name(), "TotalStars");
    EXPECT_EQ(hub->totalStarsCountText->text(), "-2");
    // Stores keys for strikers 2 to 10, nine in all.
    for (int n = 2; n <= 10; ++n) Prefs::SetString("STRIKER_SPRITE" + std::to_string(n), std::to_string(n));
    EXPECT_EQ(hub->CheckStrikerBought(), 9);
    // A gap in the middle lowers the count by one only, from 9 to 8; strikers 6 to 10 still count.
    // The completed-level count in the next test works differently and ends at a gap.
    Prefs::DeleteKey("STRIKER_SPRITE5");
    EXPECT_EQ(hub->CheckStrikerBought(), 8);
}

TEST_F(HubTest, CompletedCountStopsAtTheFirstGap) {
    Harness h(Home());
    // Levels 1 and 2 are stored and 3 is not, so the count ends at 2 although Level4 has a record
    // of its own. The fields are given in the order levelNo, levelName, stars, TotalCoins.
    for (int n : {1, 2, 4}) Carrom::LevelInfo::SaveLevelInfo({0, "Level" + std::to_string(n), 0, 0});
    EXPECT_EQ(Carrom::LevelInfo::CompletedCount(), 2);
    EXPECT_EQ(Prefs::GetString("Level4"), "{\"levelNo\":0,\"levelName\":\"Level4\",\"stars\":0,\"TotalCoins\":0}");
}

TEST_F(HubTest, NewLevelWrapsAndShowsAnInterstitialEveryThirdChange) {
    Harness h(Home());
    h.Step();
    HomeSceneScript* hub = HomeSceneScript::Instance();
    hub->AddLevelsScore();
    GameManager::noOfLevel = 5;
    // Starting on the last of five levels makes the first step forward wrap from 5 to 1. The next
    // two steps go to 2 and 3.
    GameManager::levelNumber = 5;
    hub->NewLevel(1);
    EXPECT_EQ(GameManager::levelNumber, 1);
    EXPECT_TRUE(SceneManager::HasPendingLoad());
    hub->NewLevel(1);
    EXPECT_EQ(Services::Count("ads", "ShowInterstitialAd"), 0);
    hub->NewLevel(1);
    EXPECT_EQ(Services::Count("ads", "ShowInterstitialAd"), 1);
    // The third change shows the ad and sets the counter back to 0, so the next ad is again three
    // changes away.
    EXPECT_EQ(hub->CounterAds, 0);
    ASSERT_EQ(Services::Count("analytics", "Level Started"), 3);
    // The level event is the last call on record, so it is sent after the interstitial is asked
    // for. It carries the new level number as text.
    EXPECT_EQ(Services::Calls().back().params.at("Action"), "3");
}

TEST_F(HubTest, NavigationButtonsFollowTheCompletedCount) {
    Harness h(Home());
    h.Step();
    HomeSceneScript* hub = HomeSceneScript::Instance();
    for (int n : {1, 2}) Carrom::LevelInfo::SaveLevelInfo({0, "Level" + std::to_string(n), 0, 0});
    struct Case {
        int level;
        bool prev, next;
    };
    // With two levels completed, level 3 is the furthest one open. Previous needs a level above 1,
    // and next needs the current level to be completed: level 2 may go on to 3, but 3 may not go
    // on to 4.
    for (Case c : {Case{1, false, true}, Case{2, true, true}, Case{3, true, false}}) {
        GameManager::levelNumber = c.level;
        hub->SetNavigationButtons();
        EXPECT_EQ(hub->PreviousLevelButton->GetComponent<Button>()->interactable(), c.prev) << "level " << c.level;
        EXPECT_EQ(hub->NextLevelButton->GetComponent<Button>()->interactable(), c.next) << "level " << c.level;
    }
}

TEST_F(HubTest, CameraFitsTheScreenWidth) {
    struct Case {
        int w, h;
        float size;
    };
    // The expected size is 0.72 times the hub's ht, which is the screen height scaled to a width
    // of 10.24. For 1080 x 1920, ht is 18.204 and the size 13.1072; for 1536 x 2048 they are
    // 13.653 and 9.8304.
    for (Case c : {Case{1080, 1920, 13.1072f}, Case{1536, 2048, 9.8304f}}) {
        Harness h(Home(c.w, c.h));
        h.Step();
        HomeSceneScript* hub = HomeSceneScript::Instance();
        hub->SetCameraOrthographicSize();
        ASSERT_NE(Camera::main(), nullptr);
        EXPECT_NEAR(Camera::main()->orthographicSize, c.size, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(hub->ht, c.h * 10.24f / c.w, 1e-4);
    }
}

TEST_F(HubTest, BackKeyOnTheHomeScreenDoesNothingAndASecondHomeSceneHandsOver) {
    Harness h(Home());
    h.Step();
    HomeSceneScript* first = HomeSceneScript::Instance();
    // A value a fresh hub would not have, used below to tell that the surviving hub is the first
    // one with its state intact.
    first->CounterAds = 2;
    h.PressBack();
    h.Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "HomeScene");
    EXPECT_FALSE(SceneManager::HasPendingLoad());

    SceneManager::LoadScene("HomeScene");
    h.Step(2);
    EXPECT_EQ(HomeSceneScript::Instance(), first);
    EXPECT_EQ(first->CounterAds, 2) << "the first hub keeps its counters";
    EXPECT_GE(Services::Count("ads", "HideBannerAd"), 1);
    int active = 0;
    for (auto* g : GameObject::FindGameObjectsWithTag("UICanvas"))
        if (g->name() == "Overlay") ++active;
    EXPECT_EQ(active, 1) << "the second hub switched itself off";
}

TEST_F(HubTest, ADamagedScoreTableIsKeptAsideAndRebuiltWithEveryBestThatCanBeRead) {
    struct Case {
        const char* name;
        std::string text;
        int level1, level2, level3;
    };
    // The first 70 characters end inside the key "Level3, just before its closing quote. Levels 1
    // and 2 are therefore whole in the "cut" case, while level 3 has lost its score.
    const std::string whole = R"({"Level1":{"score":3,"gold":10},"Level2":{"score":2,"gold":10},"Level3":{"score":1,"gold":10}})";
    // Expected scores come from two sources. A score that can still be read is kept; otherwise a
    // completed level gets 1 and any other level 0. In the bit flip, level 2 is unreadable but
    // completed, so it reads 1, while the intact level 3 after it keeps its own 1.
    for (const Case& c : {Case{"cut", whole.substr(0, 70), 3, 2, 0}, Case{"bit flip", R"({"Level1":{"score":3,"gold":10},"Level2":{"score"?2,"gold":10},"Level3":{"score":1,"gold":10}})", 3, 1, 1},
                          Case{"garbage", "\x01\x7fnot a table", 1, 1, 0}}) {
        Harness h(Home());
        h.Step();
        // Levels 1 and 2 were completed; level 3 only ever in the damaged text.
        for (int n : {1, 2}) Carrom::LevelInfo::SaveLevelInfo({0, "Level" + std::to_string(n), 0, 0});
        // Has to be stored before AddLevelsScore, which is the call that parses the table, finds
        // the damage and rebuilds it.
        Prefs::SetString("SCORE", c.text);
        HomeSceneScript* hub = HomeSceneScript::Instance();
        hub->AddLevelsScore();
        EXPECT_EQ(Prefs::GetString("SCORE_DAMAGED"), c.text) << c.name;
        EXPECT_TRUE(h.LogContains("stored score table is not a JSON object")) << c.name;
        EXPECT_EQ(hub->ScoreOf("Level1"), c.level1) << c.name;
        EXPECT_EQ(hub->ScoreOf("Level2"), c.level2) << c.name;
        EXPECT_EQ(hub->ScoreOf("Level3"), c.level3) << c.name;
        EXPECT_EQ(hub->ScoreOf("Level50"), 0) << c.name;
        // A completed level whose best was lost counts as fully counted already.
        EXPECT_EQ(hub->CountedStars("Level2"), c.level2 == 1 ? 3 : c.level2) << c.name;
        auto stored = ParseObject(Prefs::GetString("SCORE"), nullptr);
        ASSERT_TRUE(stored) << c.name << ": the rebuilt table is stored";
        // The rebuilt table covers every shipped level, not just the three named in the damaged
        // text.
        EXPECT_EQ(MemberCount(*stored), ShippedLevelCount()) << c.name;
    }
}

} // namespace
