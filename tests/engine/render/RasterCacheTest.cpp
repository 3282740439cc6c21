// Rasters kept on disk between starts: found by content and size, never stale after the picture
// changes, baked folders read before the data folder, damaged files made again.
#include "engine/render/RasterCache.h"
#include "engine/render/SvgImage.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        rendertest::UseTestAssets();
        dir_ = fs::temp_directory_path() / ("carrom-rasters-" + std::to_string(std::random_device{}()));
        RasterCache::SetFolders(dir_ / "data");
        std::ifstream in(rendertest::FixturesDir() / "coin.svg", std::ios::binary);
        coin_.assign(std::istreambuf_iterator<char>(in), {});
    }
    void TearDown() override {
        RasterCache::Reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static bool SamePixels(const Texture& a, const Texture& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
        for (int y = 0; y < a.Height(); ++y)
            if (std::memcmp(static_cast<const uint8_t*>(a.Surface()->pixels) + y * a.Surface()->pitch,
                            static_cast<const uint8_t*>(b.Surface()->pixels) + y * b.Surface()->pitch, size_t(a.Width()) * 4))
                return false;
        return true;
    }
    // The coin settled at 1.9x (an exact 122 x 122 raster), as a sprite at rest asks for it.
    std::shared_ptr<Texture> Settled(SvgImage& svg) {
        std::shared_ptr<Texture> t;
        for (int i = 0; i < SvgImage::kSettleRequests; ++i) t = svg.RasterAt(1.9f);
        return t;
    }
    fs::path dir_;
    std::vector<uint8_t> coin_;
};

TEST_F(RasterCacheTest, ASettledSizeIsExactFromTheFirstRequestOfTheNextStart) {
    auto first = SvgImage::FromBytes(coin_, "coin.svg");
    auto made = Settled(*first);
    ASSERT_EQ(made->Width(), 122);

    auto next = SvgImage::FromBytes(coin_, "coin.svg");  // as after a restart
    auto read = next->RasterAt(1.9f);
    ASSERT_EQ(read->Width(), 122) << "exact at once, no bucket stand-in";
    EXPECT_TRUE(SamePixels(*made, *read));

    // The same size of a changed picture is not the old one.
    std::vector<uint8_t> changed = coin_;
    auto at = std::string(changed.begin(), changed.end()).find("#e8b34a");
    ASSERT_NE(at, std::string::npos);
    changed[at + 1] = 'f';
    auto other = SvgImage::FromBytes(changed, "coin.svg");
    EXPECT_NE(other->RasterAt(1.9f)->Width(), 122) << "a bucket stand-in: nothing stored for it yet";
    EXPECT_FALSE(SamePixels(*Settled(*other), *made));
}

TEST_F(RasterCacheTest, BakedFoldersComeFirstAndDamagedFilesAreMadeAgain) {
    // Bake into one folder, then read it as the read-only set beside a new data folder.
    RasterCache::SetFolders(dir_ / "baked");
    auto baked = Settled(*SvgImage::FromBytes(coin_, "coin.svg"));
    RasterCache::SetFolders(dir_ / "data", {dir_ / "baked"});
    EXPECT_EQ(SvgImage::FromBytes(coin_, "coin.svg")->RasterAt(1.9f)->Width(), 122);
    EXPECT_FALSE(fs::exists(dir_ / "data")) << "nothing written that the baked set has";

    // A damaged file in the data folder: reported, removed and rasterised again.
    RasterCache::SetFolders(dir_ / "data");
    const uint64_t key = RasterCache::ContentKey(coin_);
    Settled(*SvgImage::FromBytes(coin_, "coin.svg"));
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir_ / "data"))
        if (e.path().string().find("-122x122") != std::string::npos) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    fs::resize_file(files[0], fs::file_size(files[0]) / 2);
    rendertest::LogCapture log;
    EXPECT_EQ(RasterCache::Find(key, 122, 122), nullptr);
    EXPECT_EQ(log.Count("damaged"), 1);
    EXPECT_FALSE(fs::exists(files[0]));
    EXPECT_TRUE(SamePixels(*Settled(*SvgImage::FromBytes(coin_, "coin.svg")), *baked));
    EXPECT_NE(RasterCache::Find(key, 122, 122), nullptr);
    EXPECT_EQ(RasterCache::Find(key, 121, 122), nullptr) << "another size is another raster";
}

// A picture drawn larger than the screen keeps only the part that shows: the part is made once it
// holds still, stored under its own name in place of the whole raster, and read exact at the
// next start. Another part is another raster.
TEST_F(RasterCacheTest, APartTakesThePlaceOfTheWholeRasterOnDisk) {
    auto first = SvgImage::FromBytes(coin_, "coin.svg");
    auto whole = Settled(*first);
    ASSERT_EQ(whole->Width(), 122);
    const SDL_Rect part{10, 20, 50, 40};
    std::shared_ptr<Texture> made;
    for (int i = 1; i <= SvgImage::kSettleRequests; ++i) {
        made = first->RasterPart(122, 122, part);
        if (i < SvgImage::kSettleRequests) {
            EXPECT_EQ(made, nullptr) << "not settled after " << i;
        }
    }
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->Width(), 50);
    ASSERT_EQ(made->Height(), 40);
    for (int y = 0; y < part.h; ++y)
        ASSERT_EQ(std::memcmp(static_cast<const uint8_t*>(made->Surface()->pixels) + y * made->Surface()->pitch,
                              static_cast<const uint8_t*>(whole->Surface()->pixels) + (part.y + y) * whole->Surface()->pitch + part.x * 4,
                              size_t(part.w) * 4), 0) << "row " << y;
    bool wholeOnDisk = false, partOnDisk = false;
    for (const auto& e : fs::directory_iterator(dir_ / "data")) {
        wholeOnDisk |= e.path().filename().string().ends_with("-122x122.raster");
        partOnDisk |= e.path().filename().string().ends_with("-122x122-10,20,50x40.raster");
    }
    EXPECT_TRUE(partOnDisk);
    EXPECT_FALSE(wholeOnDisk) << "the whole raster is not kept beside its part";

    auto next = SvgImage::FromBytes(coin_, "coin.svg");  // as after a restart
    auto read = next->RasterPart(122, 122, part);
    ASSERT_NE(read, nullptr) << "on disk: exact from the first request";
    EXPECT_TRUE(SamePixels(*made, *read));
    const uint64_t key = RasterCache::ContentKey(coin_);
    const SDL_Rect other{10, 21, 50, 40};
    EXPECT_EQ(RasterCache::Find(key, 122, 122, &other), nullptr);
    EXPECT_EQ(next->RasterPart(122, 122, {100, 100, 40, 40}), nullptr) << "past the raster's edge";
}

} // namespace
