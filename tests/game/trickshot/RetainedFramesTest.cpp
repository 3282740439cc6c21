// The game's own screens through the retained frame: a board whose obstacle slides, then the
// stored shot's result popup coming in with its stars. Each frame drawn with only its changes
// must equal the same frame drawn in full.
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/data/Json.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"
#include "tools/level-solver/LevelPlay.h"

namespace {

// True when the frame drawn with its changes only is the same frame's draws made in full.
::testing::AssertionResult SameAsFullRedraw(int frame) {
    engine::Renderer* r = engine::RenderSystem::Get();
    engine::RenderSystem::Render();
    engine::RenderSystem::EndFrame();
    const bool partial = !r->LastDraw().full;
    engine::SurfacePtr retained = r->ReadFrame();
    r->Redraw();
    engine::SurfacePtr full = r->ReadFrame();
    if (!retained || !full) return ::testing::AssertionFailure() << "no frame " << frame;
    if (!partial) return ::testing::AssertionFailure() << "frame " << frame << " was drawn in full";
    for (int y = 0; y < full->h; ++y)
        if (std::memcmp(static_cast<uint8_t*>(retained->pixels) + y * retained->pitch,
                        static_cast<uint8_t*>(full->pixels) + y * full->pitch, size_t(full->w) * 4) != 0)
            return ::testing::AssertionFailure() << "frame " << frame << " differs on row " << y;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(RetainedFrames, SlidingObstacleAndResultPopupMatchTheFullRedraw) {
    std::ifstream in(std::filesystem::path(CARROM_SOURCE_DIR) / "tools/level-solver/solutions.json");
    engine::Json sols = engine::Json::parse(in, nullptr, false);
    ASSERT_TRUE(sols.is_object() && sols.contains("Level18"));
    const engine::Json& s = sols["Level18"];
    levelplay::Shot shot{{s["drag"][0].get<float>(), s["drag"][1].get<float>()},
                         s.value("releaseFrame", levelplay::kFirstReleaseFrame)};

    engine::testing::HarnessOptions o;
    o.width = 270;
    o.height = 480;
    engine::testing::Harness h(o);
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    levelplay::LoadBoard(h, 18);
    engine::RenderSystem::Render();  // the first frame is drawn in full
    engine::RenderSystem::EndFrame();
    for (int f = 0; f < 30; ++f) {
        h.Step();
        ASSERT_TRUE(SameAsFullRedraw(f)) << "the board";
    }
    ASSERT_EQ(levelplay::Play(h, 18, shot).stars, 3);
    engine::RenderSystem::Render();
    engine::RenderSystem::EndFrame();
    for (int f = 0; f < 90; ++f) {
        h.Step();
        ASSERT_TRUE(SameAsFullRedraw(f)) << "the result popup";
    }
}
