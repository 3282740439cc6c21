// The software frame's shortcuts (whole-pixel blits, copied opaque middles, baked copies of
// draws that hold still, the skipped clear) must leave the same picture as drawing plainly.
#include "engine/render/BakedCopies.h"
#include "engine/render/Renderer.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;
using rendertest::Near;
using rendertest::Pixel;
using rendertest::Rgba;

namespace {

using rendertest::kBackground;
constexpr Uint32 kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// A w x h texture whose ARGB pixels come from `at(x, y)`.
std::shared_ptr<Texture> Painted(int w, int h, const std::function<Uint32(int, int)>& at) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, Texture::kFormat));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = at(x, y);
    return Texture::FromSurface(std::move(s));
}

std::shared_ptr<Texture> Disc(int size, float holeRadius = 0) {
    return Painted(size, size, [=](int x, int y) {
        float d = std::hypot(x + 0.5f - size / 2.f, y + 0.5f - size / 2.f);
        return d < size / 2.f && d >= holeRadius ? kBlue : 0u;
    });
}

bool AllOpaque(const Texture& t, SDL_Rect r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if ((reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(t.Surface()->pixels) + y * t.Surface()->pitch)[x] >> 24) != 0xFF)
                return false;
    return true;
}

class SoftwareDrawTest : public rendertest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(renderer.Software());
    }
};

TEST(OpaqueInteriorTest, IsTheLargestFullyOpaqueRectangle) {
    struct Case {
        const char* name;
        std::shared_ptr<Texture> texture;
        int minArea;  // in pixels; -1: none worth splitting for
    } cases[] = {
        {"solid", Painted(100, 80, [](int, int) { return kRed; }), 8000},
        // The square inside a disc of radius r has area 2r^2.
        {"disc", Disc(100), 4400},
        {"pinhole", Painted(100, 100, [](int x, int y) { return x == 50 && y == 50 ? 0u : kRed; }), 4900},
        // Around a big hole only thin bands are opaque.
        {"ring", Disc(120, 20), 0},
        {"small disc", Disc(40), -1},
        {"see-through", Painted(100, 100, [](int, int) { return 0x80FF0000u; }), -1},
    };
    for (auto& c : cases) {
        SDL_Rect r{};
        for (int ask = 1; ask <= Texture::kAsksBeforeScan; ++ask) {
            r = c.texture->OpaqueInterior();
            if (ask < Texture::kAsksBeforeScan && !c.texture->Opaque()) {
                EXPECT_EQ(r.w * r.h, 0) << c.name << ": the scan waits for repeated asks";
            }
        }
        EXPECT_TRUE(AllOpaque(*c.texture, r)) << c.name;
        if (c.minArea < 0) {
            EXPECT_EQ(r.w * r.h, 0) << c.name;
        } else {
            EXPECT_GE(r.w * r.h, c.minArea) << c.name;
        }
    }
}

// The disc's opaque middle is copied without blending; its see-through corners must still
// show what is under them, wherever it lands.
TEST_F(SoftwareDrawTest, AnOpaqueMiddleIsCopiedAndTheEdgeBlended) {
    Sprite disc = Sprite::FromTexture(Disc(200));
    for (int frame = 0; frame <= Texture::kAsksBeforeScan; ++frame) {
        Vector2 at = frame % 2 ? Vector2{200.4f, 300.6f} : Vector2{200, 300};
        Begin();
        renderer.FillRect({0, 0, 540, 960}, Color::FromBytes(kBackground[0], kBackground[1], kBackground[2]));
        renderer.DrawSprite(disc, at, {200, 200});
        auto f = Frame();
        EXPECT_TRUE(Near(Pixel(f.get(), 200, 300), {0, 0, 255, 255}, 0)) << frame;
        for (auto [x, y] : {std::pair{103, 203}, {297, 203}, {103, 397}, {297, 397}})
            EXPECT_TRUE(Near(Pixel(f.get(), x, y), kBackground, 0)) << x << "," << y << " frame " << frame;
        EXPECT_TRUE(Near(Pixel(f.get(), 200, 205), {0, 0, 255, 255}, 0)) << frame;  // inside the edge band
    }
    EXPECT_GT(disc.texture()->OpaqueInterior().w, 0) << "the middle was found and used";
}

// Corners red, edges green, middle blue: a 9-slice at fractional places and border scale, drawn
// piece by piece at first and baked once it holds still, is the same picture with no seams.
TEST_F(SoftwareDrawTest, NineSlicesMeetWithoutSeamsBeforeAndAfterBaking) {
    auto tex = Painted(30, 30, [](int x, int y) {
        bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
        return edgeX && edgeY ? kRed : edgeX || edgeY ? kGreen : kBlue;
    });
    Sprite panel = Sprite::FromTexture(tex, std::nullopt, 100, {0.5f, 0.5f}, SpriteBorder{10, 10, 10, 10});
    const Rect dst{40.3f, 60.7f, 223.4f, 131.6f};
    for (int frame = 0; frame < BakedCopies::kSettleFrames + 2; ++frame) {
        Begin();
        renderer.DrawSliced(panel, dst, Color::White(), 1.37f);
        auto f = Frame();
        int x0 = 40, y0 = 61, x1 = 264, y1 = 192;  // the panel's whole pixels
        for (int y = y0 + 1; y < y1 - 1; ++y)
            for (int x = x0 + 1; x < x1 - 1; ++x)
                ASSERT_FALSE(Near(Pixel(f.get(), x, y), kBackground, 4)) << "gap at " << x << "," << y << " frame " << frame;
        EXPECT_TRUE(Near(Pixel(f.get(), x0 + 5, y0 + 5), {255, 0, 0, 255}, 0)) << frame;
        EXPECT_TRUE(Near(Pixel(f.get(), x1 - 5, y1 - 5), {255, 0, 0, 255}, 0)) << frame;
        EXPECT_TRUE(Near(Pixel(f.get(), (x0 + x1) / 2, y0 + 5), {0, 255, 0, 255}, 0)) << frame;
        EXPECT_TRUE(Near(Pixel(f.get(), x0 + 5, (y0 + y1) / 2), {0, 255, 0, 255}, 0)) << frame;
        EXPECT_TRUE(Near(Pixel(f.get(), (x0 + x1) / 2, (y0 + y1) / 2), {0, 0, 255, 255}, 0)) << frame;
        EXPECT_TRUE(Near(Pixel(f.get(), x0 - 1, y0 + 20), kBackground, 0)) << frame;
        EXPECT_TRUE(Near(Pixel(f.get(), x1, y0 + 20), kBackground, 0)) << frame;
    }
    EXPECT_EQ(renderer.Bakes().Count(), 1u);
    EXPECT_EQ(renderer.Bakes().BakedPixels(), 224 * 131);
}

// quadrants.png: red | green over blue | white. Mirrored and enlarged, drawn by SDL at first and
// from a baked copy later, the quadrants stay where the flips put them.
TEST_F(SoftwareDrawTest, MirroredAndScaledDrawsKeepTheirPictureOnceBaked) {
    Sprite quads = Sprite::Load("quadrants");
    ASSERT_TRUE(quads.valid());
    for (int frame = 0; frame < BakedCopies::kSettleFrames + 2; ++frame) {
        Begin();
        renderer.DrawSprite(quads, {100, 100}, {100, 100}, 0, Color::White(), true, false, {0.5f, 0.5f});
        renderer.DrawSprite(quads, {300, 100}, {90, 90}, 0, Color::White(), false, true, {0.5f, 0.5f});
        renderer.DrawSprite(quads, {200, 300}, {70, 70}, 0, Color(1, 1, 1, 0.5f), true, true, {0.5f, 0.5f});
        auto f = Frame();
        EXPECT_TRUE(Near(Pixel(f.get(), 75, 75), {0, 255, 0, 255})) << frame;
        EXPECT_TRUE(Near(Pixel(f.get(), 125, 75), {255, 0, 0, 255})) << frame;
        EXPECT_TRUE(Near(Pixel(f.get(), 125, 125), {0, 0, 255, 255})) << frame;
        EXPECT_TRUE(Near(Pixel(f.get(), 278, 78), {0, 0, 255, 255})) << frame;
        EXPECT_TRUE(Near(Pixel(f.get(), 278, 122), {255, 0, 0, 255})) << frame;
        // Half-transparent white quadrant, mirrored both ways, lands top-left over the background.
        EXPECT_TRUE(Near(Pixel(f.get(), 185, 285), {138, 142, 158, 255}, 3)) << frame;
    }
    EXPECT_EQ(renderer.Bakes().Count(), 3u);
}

// A turned sprite that holds still is baked turned (smoothly) after a few frames; it must land
// where SDL's live turn put it, for any pivot, mirroring and tint.
TEST_F(SoftwareDrawTest, TurnedDrawsLandWhereTheLiveTurnPutThem) {
    struct Case {
        Vector2 size, pivot;
        bool flipX, flipY;
        float degrees;
        Color tint;
    } cases[] = {
        {{96, 96}, {0.5f, 0.5f}, false, false, 30, Color::White()},
        {{160, 40}, {0, 0}, true, false, 75, Color::White()},
        {{64, 96}, {0.3f, 0.8f}, false, true, 200, Color(1, 1, 1, 0.9999f)},
        {{80, 80}, {1, 1}, true, true, -45, Color::White()},
    };
    Sprite quads = Sprite::Load("quadrants");
    for (const Case& c : cases) {
        SurfacePtr live, baked;
        for (int frame = 0; frame <= BakedCopies::kSettleFrames; ++frame) {
            renderer.BeginFrame(Color::Black());
            renderer.DrawSprite(quads, {270.3f, 300.6f}, c.size, c.degrees, c.tint, c.flipX, c.flipY, c.pivot);
            (frame == 0 ? live : baked) = Frame();
        }
        auto m = rendertest::CompareLoosely(live.get(), baked.get(), {120, 150, 300, 300});
        EXPECT_GT(m.ink, 2500) << c.degrees;
        EXPECT_LT(m.differ, m.ink / 25) << c.degrees;
    }
    EXPECT_EQ(renderer.Bakes().Count(), std::size(cases));
}

TEST_F(SoftwareDrawTest, BakesNobodyDrawsAreDropped) {
    Sprite quads = Sprite::Load("quadrants");
    for (int frame = 0; frame < BakedCopies::kSettleFrames; ++frame) {
        Begin();
        renderer.DrawSprite(quads, {100, 100}, {100, 100});
        Frame();
    }
    ASSERT_EQ(renderer.Bakes().BakedPixels(), 100 * 100);
    for (uint64_t frame = 0; frame <= BakedCopies::kKeepFrames; ++frame) {
        Begin();
        Frame();
    }
    EXPECT_EQ(renderer.Bakes().Count(), 0u);
    EXPECT_EQ(renderer.Bakes().BakedPixels(), 0);
}

// Large fills skip SDL's per-pixel blend; they must match the small fills SDL still draws, and
// keep to the clip.
TEST_F(SoftwareDrawTest, LargeFillsMatchSmallOnesAndKeepToTheClip) {
    for (Color c : {Color(1, 0.5f, 0.25f, 0.5f), Color(0.2f, 0.9f, 0.4f, 0.8f), Color(0.3f, 0.6f, 0.9f, 1)}) {
        Begin();
        renderer.FillRect({10, 10, 20, 20}, c);
        renderer.FillRect({100, 100, 300, 300}, c);
        renderer.PushClip({0, 500, 540, 100});
        renderer.FillRect({0, 450, 540, 200}, c);
        renderer.PopClip();
        auto f = Frame();
        Rgba small = Pixel(f.get(), 20, 20);
        EXPECT_TRUE(Near(Pixel(f.get(), 250, 250), small, 1)) << c.a;
        EXPECT_TRUE(Near(Pixel(f.get(), 250, 550), small, 1)) << c.a;
        EXPECT_TRUE(Near(Pixel(f.get(), 250, 470), kBackground, 0)) << c.a;
        EXPECT_TRUE(Near(Pixel(f.get(), 250, 620), kBackground, 0)) << c.a;
        EXPECT_TRUE(Near(Pixel(f.get(), 99, 250), kBackground, 0)) << c.a;
        EXPECT_TRUE(Near(Pixel(f.get(), 400, 250), kBackground, 0)) << c.a;
    }
}

// A first draw that covers the frame opaquely stands in for the clear; anything less does not.
TEST_F(SoftwareDrawTest, TheClearIsLeftOutOnlyUnderAFullOpaqueCover) {
    auto white = Painted(54, 96, [](int, int) { return 0xFFFFFFFFu; });
    Sprite cover = Sprite::FromTexture(white, std::nullopt, 100, {0, 1});
    Begin();
    renderer.DrawSprite(cover, {-0.2f, 0.3f}, {540.4f, 960.1f});
    auto f = Frame();
    EXPECT_TRUE(Near(Pixel(f.get(), 0, 0), {255, 255, 255, 255}, 0));
    EXPECT_TRUE(Near(Pixel(f.get(), 539, 959), {255, 255, 255, 255}, 0));

    Begin();  // a smaller cover, then nothing: the clear colour shows again
    renderer.DrawSprite(cover, {0, 0}, {270, 480});
    f = Frame();
    EXPECT_TRUE(Near(Pixel(f.get(), 10, 10), {255, 255, 255, 255}, 0));
    EXPECT_TRUE(Near(Pixel(f.get(), 400, 700), kBackground, 0));
    Begin();
    f = Frame();
    EXPECT_TRUE(Near(Pixel(f.get(), 10, 10), kBackground, 0));
}

// A picture drawn in software keeps one copy of its pixels, inside the renderer's texture: pixels
// changed afterwards show on the next frame, and when the renderer goes the picture keeps them
// and draws the same in the next one.
TEST_F(SoftwareDrawTest, APictureSharesItsPixelsWithTheSoftwareTextureAndOutlivesIt) {
    auto tex = Painted(64, 64, [](int, int) { return kRed; });
    Sprite sprite = Sprite::FromTexture(tex);
    auto drawn = [&](Renderer& r) {
        r.BeginFrame(Color::FromBytes(kBackground[0], kBackground[1], kBackground[2]));
        r.DrawSprite(sprite, {100, 100}, {64, 64});
        r.Present();
        return Pixel(r.ReadFrame().get(), 100, 100);
    };
    EXPECT_TRUE(Near(drawn(renderer), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(tex->SharesPixels());
    SDL_FillRect(tex->Surface(), nullptr, kGreen);
    tex->MarkDirty();
    EXPECT_TRUE(Near(drawn(renderer), {0, 255, 0, 255}, 0));

    renderer.Shutdown();
    EXPECT_FALSE(tex->SharesPixels());
    EXPECT_EQ(reinterpret_cast<const Uint32*>(tex->Surface()->pixels)[63 * 64 + 63], kGreen);
    Renderer next;
    ASSERT_TRUE(next.Init(200, 200, true, "next"));
    EXPECT_TRUE(Near(drawn(next), {0, 255, 0, 255}, 0));
    next.Shutdown();
    // A picture dropped while shared leaves nothing behind for the renderer's end.
    ASSERT_TRUE(renderer.Init(540, 960, true, "test"));
    {
        auto brief = Painted(8, 8, [](int, int) { return kBlue; });
        Sprite s = Sprite::FromTexture(brief);
        renderer.BeginFrame(Color::FromBytes(0, 0, 0));
        renderer.DrawSprite(s, {10, 10}, {8, 8});
        renderer.Present();
        EXPECT_TRUE(brief->SharesPixels());
    }
}

// A picture made while a software renderer is the store is born inside that renderer's memory:
// it is never held twice, draws at once, and outlives the renderer like any shared picture.
TEST_F(SoftwareDrawTest, PicturesMadeInTheSoftwareStoreAreNeverCopied) {
    Texture::UseSoftwareStore(renderer.Raw(), renderer.Id());
    auto red = [](SDL_Surface* s) { return SDL_FillRect(s, nullptr, kRed) == 0; };
    auto tex = Texture::Make(64, 48, true, red);
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(tex->SharesPixels()) << "made in the renderer's texture, before any draw";
    EXPECT_TRUE(tex->Opaque());
    EXPECT_EQ(Texture::Make(64, 48, true, [](SDL_Surface*) { return false; }), nullptr) << "a failed fill";
    Begin();
    renderer.DrawSprite(Sprite::FromTexture(tex), {100, 100}, {64, 48});
    EXPECT_TRUE(Near(Pixel(Frame().get(), 100, 100), {255, 0, 0, 255}, 0));

    renderer.Shutdown();
    EXPECT_FALSE(tex->SharesPixels());
    const SDL_Surface* kept = tex->Surface();
    EXPECT_EQ(reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(kept->pixels) + 47 * kept->pitch)[63], kRed);
    auto later = Texture::Make(8, 8, true, red);
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->SharesPixels()) << "the store went with its renderer";
    ASSERT_TRUE(renderer.Init(540, 960, true, "test"));
}

} // namespace
