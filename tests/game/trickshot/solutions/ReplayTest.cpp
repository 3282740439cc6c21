// Every shipped level keeps a known three-star shot: the solver's stored shots are replayed on
// the shipped levels, prefabs and physics, through the real drag surface, each from a fresh
// start. A change that breaks a level fails here with the level's name.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/data/Json.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/hub/HomeSceneScript.h"
#include "game/hub/StoredKeyConstants.h"
#include "tools/level-solver/LevelPlay.h"

namespace {

const std::filesystem::path kSource = CARROM_SOURCE_DIR;

engine::Json ReadJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return engine::Json::parse(in, nullptr, false);
}

const engine::Json& Solutions() {
    static const engine::Json s = ReadJson(kSource / "tools/level-solver/solutions.json");
    return s;
}

/// Level numbers of the shipped table, in order.
std::vector<int> ShippedLevels() {
    std::vector<int> out;
    engine::Json table = ReadJson(kSource / "assets/JSONText/carrom_json.json");
    if (!table.is_object()) return out;
    for (int n = 1; table.contains("Level" + std::to_string(n)); ++n) out.push_back(n);
    return out;
}

TEST(Solutions, CoverEveryShippedLevel) {
    ASSERT_TRUE(Solutions().is_object()) << "tools/level-solver/solutions.json is missing or not JSON";
    std::vector<int> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty());
    for (int n : levels) EXPECT_TRUE(Solutions().contains("Level" + std::to_string(n))) << "no stored shot for Level" << n;
}

class Replay : public ::testing::TestWithParam<int> {};

// A level plays the same on every screen shape: phone, tall phone and 4:3 tablet.
TEST_P(Replay, StoredShotEarnsThreeStarsOnEveryShape) {
    const int n = GetParam();
    const std::string key = "Level" + std::to_string(n);
    ASSERT_TRUE(Solutions().is_object() && Solutions().contains(key)) << "no stored shot for " << key;
    const engine::Json& s = Solutions()[key];
    levelplay::Shot shot{{s["drag"][0].get<float>(), s["drag"][1].get<float>()}, s.value("releaseFrame", levelplay::kFirstReleaseFrame)};

    struct Shape {
        int w, h;
    };
    for (Shape shape : {Shape{1080, 1920}, Shape{1080, 2340}, Shape{1536, 2048}}) {
        const std::string where = key + " at " + std::to_string(shape.w) + "x" + std::to_string(shape.h);
        engine::testing::HarnessOptions o;
        o.scene = "HomeScene";
        o.width = shape.w;
        o.height = shape.h;
        engine::testing::Harness h(o);
        ASSERT_TRUE(h.ok());
        ASSERT_TRUE(levelplay::EnterTrickShot(h));

        levelplay::Outcome out = levelplay::Play(h, n, shot);
        EXPECT_TRUE(out.judged) << where << ": the coin was not judged on a ring (stuck " << out.stuck << ", coin at "
                                << out.coinPos.x << ", " << out.coinPos.y << ", " << out.distance << " from the target)";
        EXPECT_EQ(out.stars, 3) << where << ": coin at " << out.coinPos.x << ", " << out.coinPos.y;
        // The judge itself recorded the result.
        EXPECT_EQ(Carrom::HomeSceneScript::Instance()->ScoreOf(key), 3) << where;
        EXPECT_EQ(engine::Prefs::GetInt(Carrom::StoredKeyConstants::TOTAL_STARS), 3) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Replay, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

} // namespace
