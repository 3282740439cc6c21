// A player's first session: a fresh install enters the trick-shot mode, plays level 1 on the
// board scene with its known three-star shot, sees three stars in the popup, finds them in the
// stored progress, goes on to level 2, then quits; the next start still has the progress.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/data/Json.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hub/HomeSceneScript.h"
#include "game/hub/LevelInfo.h"
#include "game/hub/StoredKeyConstants.h"
#include "game/trickshot/Coin.h"
#include "game/trickshot/GameManager.h"
#include "tools/level-solver/LevelPlay.h"

namespace {

levelplay::Shot StoredShot(int level) {
    std::ifstream in(std::filesystem::path(CARROM_SOURCE_DIR) / "tools/level-solver/solutions.json");
    engine::Json all = engine::Json::parse(in, nullptr, false);
    const std::string key = "Level" + std::to_string(level);
    levelplay::Shot shot;
    if (!all.is_object() || !all.contains(key)) return shot;
    const engine::Json& s = all[key];
    shot.drag = {s["drag"][0].get<float>(), s["drag"][1].get<float>()};
    shot.releaseFrame = s.value("releaseFrame", levelplay::kFirstReleaseFrame);
    return shot;
}

int StoredScore(const std::string& level) {
    engine::Json table = engine::Json::parse(engine::Prefs::GetString(Carrom::StoredKeyConstants::SCORE), nullptr, false);
    if (!table.is_object() || !table.contains(level)) return -1;
    return table[level].value("score", -1);
}

TEST(TrickShotFlow, FirstLevelWithThreeStarsSurvivesARestart) {
    {
        engine::testing::HarnessOptions o;
        o.scene = "HomeScene";
        engine::testing::Harness h(o);
        ASSERT_TRUE(h.ok());
        ASSERT_TRUE(levelplay::EnterTrickShot(h));
        EXPECT_EQ(StoredScore("Level1"), 0) << "a fresh install starts with an empty score table";

        levelplay::Outcome out = levelplay::Play(h, 1, StoredShot(1));
        ASSERT_TRUE(out.judged);
        ASSERT_EQ(out.stars, 3);

        // The popup opens after the victory pause and reveals its stars one by one.
        Carrom::Coin* coin = levelplay::FindCoin();
        ASSERT_NE(coin, nullptr);
        ASSERT_TRUE(h.StepUntil([&] { return coin->PopUp && coin->PopUp->activeInHierarchy(); }, 400));
        ASSERT_TRUE(h.StepUntil([&] { return coin->nextButton && coin->nextButton->interactable(); }, 600));
        ASSERT_EQ(coin->starimages.size(), 3u);
        for (auto& star : coin->starimages) {
            ASSERT_TRUE(star);
            EXPECT_FLOAT_EQ(star->color().a, 1.f) << "every star is revealed";
        }
        ASSERT_TRUE(coin->appreciationtext);
        EXPECT_EQ(coin->appreciationtext->text(), "Awesome");

        // Stored at once: the score table, the star total and the level-completed record.
        EXPECT_EQ(StoredScore("Level1"), 3);
        EXPECT_EQ(engine::Prefs::GetInt(Carrom::StoredKeyConstants::TOTAL_STARS), 3);
        EXPECT_TRUE(engine::Prefs::HasKey("Level1"));

        // Next level: the popup's button reloads the board with level 2.
        ASSERT_TRUE(h.TapObject("Coin/PopUp/Background/NextLevel"));
        h.Step(2);
        EXPECT_EQ(Carrom::GameManager::levelNumber, 2);
        Carrom::Coin* next = levelplay::FindCoin();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, coin);
        EXPECT_FALSE(next->PopUp && next->PopUp->activeInHierarchy());
        EXPECT_EQ(next->thisLevelScore, 0);

        // The player quits and starts again on the same data folder.
        ASSERT_TRUE(h.Restart());
        ASSERT_TRUE(levelplay::EnterTrickShot(h));
        Carrom::HomeSceneScript* hub = Carrom::HomeSceneScript::Instance();
        EXPECT_EQ(hub->ScoreOf("Level1"), 3);
        EXPECT_EQ(hub->ScoreOf("Level2"), 0);
        EXPECT_EQ(engine::Prefs::GetInt(Carrom::StoredKeyConstants::TOTAL_STARS), 3);
        EXPECT_EQ(Carrom::LevelInfo::CompletedCount(), 1);

        // Level 1 remembers its best on the board too.
        levelplay::LoadBoard(h, 1);
        h.Step();
        ASSERT_NE(levelplay::FindCoin(), nullptr);
        EXPECT_EQ(levelplay::FindCoin()->thisLevelScore, 3);
    }
}

} // namespace
