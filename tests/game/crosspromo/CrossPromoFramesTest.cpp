// The home screen with the more-apps row filled from the shipped cross-promotion pictures, at a
// normal and a tall phone size. Written to $CARROM_FRAMES_DIR when set (for review).
#include "CrossPromoFixture.h"

#include <cstdlib>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

using namespace crosspromo_test;

namespace {

class CrossPromoFrames : public CrossPromoTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// The comparisons are strict, so rectangles that only touch do not overlap: one ending at x = 10
// and one starting there pass.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_P(CrossPromoFrames, HomeScreenWithTheRowFilled) {
    // The size has to be set before RunGame, which copies it into the harness options.
    std::tie(width_, height_) = GetParam();
    const fs::path shipped = fs::path(CARROM_SOURCE_DIR) / "tools/level-server/static/crosspromo/images";
    std::vector<App> apps;
    for (const char* name : {"trickshot", "classic", "editor"}) {
        // The shipped pictures are copied into the temporary served folder, so the run uses the
        // real artwork without the server touching the source tree.
        Serve(std::string("images/") + name + ".png", ReadFile(shipped / (std::string(name) + ".png")));
        apps.push_back({Url(std::string("/crosspromo/images/") + name + ".png"),
                        Url(std::string("/crosspromo/apps/") + name + ".html?app=" + name)});
    }
    ServeList("1", apps);
    RunGame();
    ASSERT_TRUE(WaitForRow(3));
    harness_->StepSeconds(2.2f);

    const char* env = std::getenv("CARROM_FRAMES_DIR");
    // A variable that is set but empty counts as unset.
    const fs::path dir = env && *env ? fs::path(env) : harness_->dataDir();
    fs::create_directories(dir);
    const fs::path file = dir / ("home_moreapps_" + std::to_string(width_) + "x" + std::to_string(height_) + ".png");
    ASSERT_TRUE(harness_->SaveFrame(file));
    // A coarse floor that catches an empty or cut-off file; it says nothing about what the picture
    // shows.
    EXPECT_GT(fs::file_size(file), 10000u);

    // The row stays on screen and clear of the other home controls.
    const engine::Rect screen{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    std::vector<engine::Rect> others;
    for (const char* path :
         {"/HomeCanvas/SettingsButton", "/HomeSceneScript/Overlay/HomeShopButton", "/ClassicCanvas/ClassicButton"}) {
        // A renamed or missing control stops the test here with its path, before the pointer is
        // used.
        engine::GameObject* g = harness_->Find(path);
        ASSERT_NE(g, nullptr) << path;
        others.push_back(g->GetComponent<engine::RectTransform>()->GetScreenRect());
    }
    // Between the title and the home board, touching neither.
    auto worldToScreenY = [&](float y) { return harness_->WorldToScreen({0, y, 0}).y; };
    const auto boardBox = harness_->Find("/HomeBoard")->GetComponent<engine::SpriteRenderer>()->bounds();
    const auto titleBox = harness_->Find("/Title")->GetComponent<engine::SpriteRenderer>()->bounds();
    // Screen y grows upwards here, so the board's top is its y plus its height, while the title's
    // lower edge is its plain y. The row must fit between these two values.
    const float boardTop = worldToScreenY(boardBox.y + boardBox.height);
    const float titleBottom = worldToScreenY(titleBox.y);
    // WaitForRow(3) has already proved that the row filled, so this loop had buttons to look at.
    for (engine::GameObject* b : RowButtons()) {
        const engine::Rect r = b->GetComponent<engine::RectTransform>()->GetScreenRect();
        EXPECT_GE(r.x, screen.x);
        EXPECT_GE(r.y, screen.y);
        EXPECT_LE(r.x + r.width, screen.width);
        for (const auto& o : others) EXPECT_FALSE(Overlap(r, o));
        EXPECT_GT(r.y, boardTop);
        EXPECT_LT(r.y + r.height, titleBottom);
    }
}

// A 9:16 phone, a taller phone of the same width and a 3:4 tablet, where the gap between title and
// board differs.
INSTANTIATE_TEST_SUITE_P(Shapes, CrossPromoFrames,
                         ::testing::Values(std::make_pair(1080, 1920), std::make_pair(1080, 2340),
                                           std::make_pair(1536, 2048)));

}  // namespace
