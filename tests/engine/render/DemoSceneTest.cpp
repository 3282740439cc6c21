// The demo scene after 30 frames, as the game draws it headless, against the committed reference
// frame. The comparison is loose (block averages) so antialiasing noise passes while a missing,
// moved or miscoloured object fails. CARROM_UPDATE_REFERENCE=1 rewrites the reference; look at it
// before committing.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"

#include <cstdlib>
#include <filesystem>

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;

namespace {

const std::filesystem::path kReference = std::filesystem::path(CARROM_SOURCE_DIR) / "tests/engine/render/fixtures/demo_ref.png";
constexpr int kBlock = 20;          // px; 540 x 960 gives 27 x 48 blocks
constexpr double kMeanLimit = 3;    // mean absolute difference of block averages, 0..255
constexpr double kBlockLimit = 24;  // worst single block

struct Difference {
    double mean = 0, worst = 0;
};

SurfacePtr LoadRgba(const std::filesystem::path& file) {
    SurfacePtr raw(IMG_Load(file.string().c_str()));
    if (!raw) return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Block averages of r, g, b compared block by block.
Difference Compare(SDL_Surface* a, SDL_Surface* b) {
    Difference d;
    int bw = a->w / kBlock, bh = a->h / kBlock;
    double sum = 0;
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            double diff = 0;
            for (int c = 0; c < 3; ++c) {
                double sa = 0, sb = 0;
                for (int y = by * kBlock; y < (by + 1) * kBlock; ++y)
                    for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) {
                        sa += static_cast<const uint8_t*>(a->pixels)[y * a->pitch + x * 4 + c];
                        sb += static_cast<const uint8_t*>(b->pixels)[y * b->pitch + x * 4 + c];
                    }
                diff += std::abs(sa - sb) / (kBlock * kBlock);
            }
            diff /= 3;
            sum += diff;
            d.worst = std::max(d.worst, diff);
        }
    d.mean = sum / (bw * bh);
    return d;
}

HarnessOptions Demo() {
    HarnessOptions o;
    o.scene = "Demo";
    o.width = 540;
    o.height = 960;
    return o;
}

TEST(DemoScene, FrameThirtyMatchesTheReference) {
    Harness h(Demo());
    ASSERT_TRUE(h.ok());
    h.Step(30);
    auto file = h.dataDir() / "demo.png";
    ASSERT_TRUE(h.SaveFrame(file));
    SurfacePtr frame = LoadRgba(file);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->w, 540);
    ASSERT_EQ(frame->h, 960);
    if (std::getenv("CARROM_UPDATE_REFERENCE")) {
        std::filesystem::copy_file(file, kReference, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference rewritten: " << kReference;
    }
    SurfacePtr ref = LoadRgba(kReference);
    ASSERT_TRUE(ref) << "no reference frame at " << kReference;
    ASSERT_EQ(ref->w, frame->w);
    ASSERT_EQ(ref->h, frame->h);
    Difference d = Compare(frame.get(), ref.get());
    EXPECT_LT(d.mean, kMeanLimit);
    EXPECT_LT(d.worst, kBlockLimit);

    // The limits catch a single small object gone: the coin is 0.8 units, 43 px across.
    h.Find("Coin")->SetActive(false);
    ASSERT_TRUE(h.SaveFrame(file));
    SurfacePtr without = LoadRgba(file);
    EXPECT_GT(Compare(without.get(), ref.get()).worst, kBlockLimit);
}

} // namespace
