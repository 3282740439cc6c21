// A board whose pieces' names and tags disagree is refused loudly at start instead of counting
// the wrong side's coins.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ClassicFixture.h"

namespace classictest {

// Builds a temporary assets folder in which one coin's tag contradicts its name, loads the board
// from it, and expects the mismatch in the log and no placement striker to press. The harness
// lives in an inner block, so it is gone before the folder is deleted.
TEST(BrokenBoard, NamesAndTagsThatDisagreeFailAtStart) {
    namespace fs = std::filesystem;
    const fs::path src = fs::path(CARROM_SOURCE_DIR) / "assets";
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("carrom-broken-board-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Scenes");
    for (const auto& e : fs::directory_iterator(src))
        if (e.path().filename() != "Scenes") fs::create_directory_symlink(e.path(), dir / e.path().filename());
    // Scene files are copied, not linked, because writing the changed Gameplay.json through a link
    // would alter the real assets.
    for (const auto& e : fs::directory_iterator(src / "Scenes")) fs::copy_file(e.path(), dir / "Scenes" / e.path().filename());
    {
        std::ifstream in(src / "Scenes" / "Gameplay.json");
        nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in);
        for (auto& o : scene["objects"])
            if (o["name"] == "Pieces") o["children"][1]["tag"] = "black"; // WhiteCoin1 tagged black
        std::ofstream(dir / "Scenes" / "Gameplay.json") << scene.dump();
    }
    {
        engine::testing::HarnessOptions o;
        o.assetsDir = dir;
        o.scene = "HomeScene";
        engine::testing::Harness h(o);
        ASSERT_TRUE(h.ok());
        h.Step();
        engine::SceneManager::LoadScene("Gameplay");
        h.Step(3);
        EXPECT_TRUE(h.LogContains("piece 'WhiteCoin1' has tag 'black'"));
        EXPECT_TRUE(h.LogContains("cannot be played"));
        EXPECT_FALSE(striker::instance()->dummyStriker->activeSelf()) << "nothing to place or shoot";
        // Thirty more frames show that the refused board stays in Placing.
        h.Step(30);
        EXPECT_EQ(striker::instance()->phase(), striker::Phase::Placing);
    }
    fs::remove_all(dir);
}

} // namespace classictest
