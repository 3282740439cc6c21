/*
 * Exercises sprite loading from asset name to pixels: a name is looked up under the cache's root,
 * a PNG or SVG is decoded, and a JSON sidecar may set pivot, scale and border. The fixture selects
 * the test assets before each test, because Sprite::Load works on the shared cache rather than on
 * an object the test owns. The SVG and texture tests also go below Sprite, building images
 * straight from bytes.
 */
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SvgImage.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace engine;

namespace {

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override { rendertest::UseTestAssets(); }
};

TEST_F(SpriteTest, LoadsPngWithItsSidecarOnceFromTheCache) {
    Sprite a = Sprite::Load("quadrants");
    ASSERT_TRUE(a.valid());
    EXPECT_FALSE(a.IsSvg());
    EXPECT_EQ(a.assetPath, "quadrants");
    EXPECT_EQ(a.size(), Vector2(32, 32));
    EXPECT_EQ(a.pixelsPerUnit, 32);
    EXPECT_EQ(a.pivot, Vector2(0, 0));
    // World size is pixels over pixelsPerUnit: 32 / 32 = 1 unit a side.
    EXPECT_EQ(a.worldSize(), Vector2(1, 1));
    // Comparing texture pointers shows that both loads share one texture; equal sizes would pass
    // even if the file were decoded twice.
    EXPECT_EQ(Sprite::Load("quadrants").texture(), a.texture());
    EXPECT_EQ(Sprite::Load("quadrants.png").texture()->Width(), 32);

    Sprite panel = Sprite::Load("panel");
    EXPECT_EQ(panel.border, (SpriteBorder{16, 16, 16, 16}));
    EXPECT_EQ(panel.pixelsPerUnit, 100);
    EXPECT_EQ(panel.pivot, Vector2(0.5f, 0.5f));
}

TEST_F(SpriteTest, SvgIsPreferredAndKeepsItsNaturalSize) {
    Sprite coin = Sprite::Load("coin");
    ASSERT_TRUE(coin.valid());
    EXPECT_TRUE(coin.IsSvg());
    EXPECT_EQ(coin.size(), Vector2(64, 64));
    EXPECT_EQ(coin.TextureFor(1)->Width(), 64);
    // Scale 2.5 is 2^1.32, which rounds up to the next quarter power, 2^1.5, so the raster is
    // ceil(64 * 2.828) = 182 px wide.
    EXPECT_EQ(coin.TextureFor(2.5f)->Width(), int(std::ceil(64 * std::exp2(1.5))));
}

TEST_F(SpriteTest, BadFilesGiveInvalidSpritesWithOneMessageEach) {
    // The capture has to exist before the first failing load, or the single expected message would
    // be missed.
    rendertest::LogCapture log;
    EXPECT_FALSE(Sprite::Load("Sprites/Nothing").valid());
    EXPECT_FALSE(Sprite::Load("Sprites/Nothing").valid());
    EXPECT_EQ(log.Count("Sprites/Nothing"), 1);
    EXPECT_FALSE(Sprite::Load("broken").valid());
    EXPECT_NE(log.Text().find("broken.svg"), std::string::npos);
    // A name must stay below the root: "a/../../b" enters one folder and climbs two, so it ends
    // above where it began.
    for (const char* unsafe : {"../fixtures/quadrants", "/etc/passwd", "a/../../b", ""}) {
        EXPECT_FALSE(Sprite::Load(unsafe).valid()) << unsafe;
    }
    // A malformed sidecar is reported and the sprite keeps its defaults.
    Sprite s = Sprite::Load("badmeta");
    EXPECT_TRUE(s.valid());
    EXPECT_EQ(s.pixelsPerUnit, 100);
    EXPECT_EQ(s.pivot, Vector2(0.5f, 0.5f));
    EXPECT_NE(log.Text().find("badmeta.meta.json"), std::string::npos);
}

TEST_F(SpriteTest, SvgRastersAreBucketedAndCapped) {
    // Buckets are quarter powers of two, rounded up: 1.1 becomes 2^0.25 and 0.3 becomes 2^-1.5.
    // Zero and negative scales fall back to 1.
    struct Case {
        float scale, bucket;
    } cases[] = {{1, 1}, {2, 2}, {4, 4}, {0.5f, 0.5f}, {1.1f, 1.18920712f}, {3.9f, 4}, {0.3f, 0.35355339f}, {0, 1}, {-2, 1}};
    for (auto c : cases) EXPECT_NEAR(SvgImage::BucketScale(c.scale), c.bucket, 1e-5f) << c.scale;

    std::ifstream in(rendertest::FixturesDir() / "edge.svg", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto svg = SvgImage::FromBytes(bytes, "edge.svg");
    ASSERT_TRUE(svg);
    auto four = svg->RasterAt(4);
    EXPECT_EQ(four->Width(), 128);
    // 3.9 rounds up to bucket 4, so the raster made for 4 is handed back.
    EXPECT_EQ(svg->RasterAt(3.9f), four);
    EXPECT_EQ(svg->RasterAt(1000)->Width(), SvgImage::kMaxRasterSide);
    // NaN counts as scale 1, the natural 32 px.
    EXPECT_EQ(svg->RasterAt(std::nanf(""))->Width(), 32);
    // Only a few buckets stay; an evicted one is rasterised again on demand.
    for (int i = 1; i <= 10; ++i) svg->RasterAt(1 + 0.2f * float(i));
    EXPECT_EQ(svg->RasterAt(4)->Width(), 128);
    // A size asked for again and again settles on a raster of exactly that size.
    EXPECT_EQ(svg->RasterAt(1.9f)->Width(), int(std::ceil(32 * SvgImage::BucketScale(1.9f))));
    // 1.9 falls in bucket 2, so the first request gave 64 px; by the third the exact size is used,
    // ceil(32 * 1.9) = 61.
    svg->RasterAt(1.9f);
    EXPECT_EQ(svg->RasterAt(1.9f)->Width(), 61);
    EXPECT_EQ(svg->RasterAt(1.9f)->Height(), 61);
    EXPECT_FALSE(SvgImage::FromBytes({'<', 'x', '>'}, "junk"));
}

TEST_F(SpriteTest, TexturesRoundTripThroughPngBytes) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 128));
    auto png = Texture::EncodePNG(s.get());
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    auto tex = Texture::FromBytes(png, "test png");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->Width(), 3);
    EXPECT_EQ(tex->Height(), 2);
    Uint8 r, g, b, a;
    // Index w + 2 is pixel (2, 1), the last one; this holds while rows have no padding.
    SDL_GetRGBA(static_cast<const Uint32*>(tex->Surface()->pixels)[tex->Surface()->w + 2], tex->Surface()->format, &r, &g, &b, &a);
    EXPECT_EQ((rendertest::Rgba{r, g, b, a}), (rendertest::Rgba{10, 200, 30, 128}));

    rendertest::LogCapture log;
    EXPECT_FALSE(Texture::FromBytes({1, 2, 3, 4}, "garbage"));
    EXPECT_FALSE(Texture::FromBytes({}, "nothing"));
    EXPECT_TRUE(Texture::EncodePNG(nullptr).empty());

    // The 2 x 2 px part at 50 px per unit is 2 / 50 = 0.04 units a side, while imageSize still
    // reports the whole 3 x 2 texture.
    Sprite sub = Sprite::FromTexture(tex, Rect{1, 0, 2, 2}, 50, {0, 1});
    EXPECT_EQ(sub.size(), Vector2(2, 2));
    EXPECT_EQ(sub.imageSize, Vector2(3, 2));
    EXPECT_EQ(sub.worldSize(), Vector2(0.04f, 0.04f));
    EXPECT_FALSE(Sprite::FromTexture(nullptr).valid());
}

TEST_F(SpriteTest, CacheFollowsTheRoot) {
    ASSERT_TRUE(Sprite::Load("quadrants").valid());
    // The sprite was just loaded, so it turns invalid here only if a new root drops what was
    // cached under the old one.
    SpriteCache::SetRoot(rendertest::FixturesDir() / "nowhere");
    rendertest::LogCapture log;
    EXPECT_FALSE(Sprite::Load("quadrants").valid());
    SpriteCache::SetRoot(rendertest::FixturesDir());
    EXPECT_TRUE(Sprite::Load("quadrants").valid());
}

} // namespace
