// Frames of the home screen, its settings panel and level selection with a few stars, at a normal
// and a tall phone size. They are written to $CARROM_FRAMES_DIR when set (for review), else to
// the harness's data folder.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/hub/HomeSceneScript.h"
#include "game/hub/LevelInfo.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;
using namespace Carrom;

namespace {

class HomeFrames : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(HomeFrames, HomeSettingsAndLevelSelection) {
    auto [w, hgt] = GetParam();
    HarnessOptions o;
    o.width = w;
    o.height = hgt;
    Harness h(o);
    ASSERT_TRUE(h.ok());
    const char* env = std::getenv("CARROM_FRAMES_DIR");
    std::filesystem::path dir = env && *env ? std::filesystem::path(env) : h.dataDir();
    std::filesystem::create_directories(dir);
    std::string size = std::to_string(w) + "x" + std::to_string(hgt);
    auto save = [&](const std::string& what) {
        std::filesystem::path f = dir / (what + "_" + size + ".png");
        EXPECT_TRUE(h.SaveFrame(f)) << f;
        EXPECT_GT(std::filesystem::file_size(f), 10000u) << f;
    };

    h.StepSeconds(2.2f); // past the title's entrance and into its shine
    save("home");
    ASSERT_TRUE(h.TapObject("/HomeCanvas/SettingsButton"));
    h.StepSeconds(0.5f);
    save("home_settings");

    // Three levels played: 3, 2 and 1 stars; level 4 open, the rest locked.
    HomeSceneScript* hub = HomeSceneScript::Instance();
    hub->AddLevelsScore();
    const int stars[] = {3, 2, 1};
    for (int i = 0; i < 3; ++i) {
        hub->SetScore("Level" + std::to_string(i + 1), stars[i]);
        Level l;
        l.levelName = "Level" + std::to_string(i + 1);
        LevelInfo::SaveLevelInfo(l);
    }
    hub->CountStars(6);
    hub->LoadLevels();
    h.Step(3);
    ASSERT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    save("level_select");
}

INSTANTIATE_TEST_SUITE_P(Phones, HomeFrames, ::testing::Values(std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

} // namespace
