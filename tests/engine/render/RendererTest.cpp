#include "engine/render/Renderer.h"
#include "engine/render/SvgImage.h"
#include "RenderTestSupport.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

using namespace engine;
using rendertest::Near;
using rendertest::Pixel;
using rendertest::Rgba;
using rendertest::kBackground;

namespace {

class RendererTest : public rendertest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Begin();
    }
};

// One frame with every kind of draw call, saved beside the test binary for a look by eye.
TEST_F(RendererTest, DemoFrameHasEachDrawInPlace) {
    renderer.FillRect({20, 20, 100, 100}, {1, 0, 0});

    // quadrants.png: red | green over blue | white; its meta puts the pivot bottom-left.
    Sprite quads = Sprite::Load("quadrants");
    ASSERT_TRUE(quads.valid());
    renderer.DrawSprite(quads, {200, 120}, {64, 64});
    // A quarter turn counter-clockwise about the centre brings the red quadrant bottom-left.
    renderer.DrawSprite(quads, {350, 88}, {64, 64}, 90, Color::White(), false, false, {0.5f, 0.5f});
    // Yellow tint: white turns yellow, blue turns black.
    renderer.DrawSprite(quads, {420, 120}, {64, 64}, 0, {1, 1, 0});
    renderer.DrawSprite(quads, {480, 60}, {50, 50}, 45, Color(1, 1, 1, 0.5f), false, false, {0.5f, 0.5f});

    Sprite panel = Sprite::Load("panel");
    renderer.DrawSliced(panel, {20, 200, 300, 120});

    renderer.DrawLine({20, 360}, {520, 400}, 6, Color::White());
    renderer.FillCircle({450, 250}, 40, {1, 0.5f, 0});

    Sprite edge = Sprite::Load("edge");
    renderer.DrawSprite(edge, {164, 544}, {128, 128});
    Sprite coin = Sprite::Load("coin");
    renderer.DrawSprite(coin, {400, 540}, {160, 160}, 30);

    renderer.PushClip({400, 700, 60, 60});
    renderer.FillRect({380, 680, 200, 200}, {1, 0, 1});
    renderer.PopClip();

    TextStyle style;
    style.size = 34;
    style.color = Color::White();
    Vector2 origin{20, 780};
    TextLayout text("Tap <link=\"shop\"><color=#FFD700>here</color></link> to open the <b>shop</b> and "
                    "read on: this line is long enough to wrap.",
                    style, {360, 170});
    renderer.DrawText(text, origin);

    auto frame = Frame();
    ASSERT_TRUE(frame);
    // Kept beside the test run for a look; the temporary folder keeps the source tree clean.
    std::string out = (std::filesystem::temp_directory_path() / "render_demo_frame.png").string();
    EXPECT_TRUE(renderer.SaveFramePNG(out));

    EXPECT_TRUE(Near(Pixel(frame.get(), 70, 70), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(frame.get(), 125, 70), kBackground));

    // Bottom-left pivot at (200,120): the sprite spans x 200..264, y 56..120.
    EXPECT_TRUE(Near(Pixel(frame.get(), 208, 64), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(frame.get(), 256, 112), {255, 255, 255, 255}));
    // Rotated copy centred on (350,88).
    EXPECT_TRUE(Near(Pixel(frame.get(), 336, 102), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(frame.get(), 336, 74), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Pixel(frame.get(), 364, 74), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Pixel(frame.get(), 364, 102), {0, 0, 255, 255}));
    // Tinted copy.
    EXPECT_TRUE(Near(Pixel(frame.get(), 476, 112), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(Pixel(frame.get(), 428, 112), {0, 0, 0, 255}));

    // 9-slice: yellow frame 16 px thick at every size, grey inside.
    EXPECT_TRUE(Near(Pixel(frame.get(), 25, 205), {255, 220, 0, 255}));
    EXPECT_TRUE(Near(Pixel(frame.get(), 170, 206), {255, 220, 0, 255}));
    EXPECT_TRUE(Near(Pixel(frame.get(), 314, 260), {255, 220, 0, 255}));
    EXPECT_TRUE(Near(Pixel(frame.get(), 40, 220), {80, 80, 80, 255}));
    EXPECT_TRUE(Near(Pixel(frame.get(), 170, 300), {80, 80, 80, 255}));

    EXPECT_TRUE(Near(Pixel(frame.get(), 270, 380), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Pixel(frame.get(), 270, 390), kBackground));
    EXPECT_TRUE(Near(Pixel(frame.get(), 450, 250), {255, 128, 0, 255}));
    EXPECT_TRUE(Near(Pixel(frame.get(), 480, 250), {255, 128, 0, 255}));
    EXPECT_TRUE(Near(Pixel(frame.get(), 494, 250), kBackground));

    // The SVG drawn at 4x is rasterised at 4x: its edge at 16.25 source px lands at x 100+65 with
    // column 164 fully red. Upscaling the 32-px raster would smear the partly covered column over
    // 4 px and leave 164 a blend.
    EXPECT_EQ(edge.TextureFor(4)->Width(), 128);
    EXPECT_TRUE(Near(Pixel(frame.get(), 164, 544), {255, 0, 0, 255}, 2));
    EXPECT_TRUE(Near(Pixel(frame.get(), 166, 544), kBackground, 2));

    EXPECT_TRUE(Near(Pixel(frame.get(), 430, 730), {255, 0, 255, 255}));
    EXPECT_TRUE(Near(Pixel(frame.get(), 390, 690), kBackground));
    EXPECT_TRUE(Near(Pixel(frame.get(), 470, 770), kBackground));

    // Text: ink inside its box, several lines, and the link found over its glyphs only.
    EXPECT_GT(text.LineCount(), 1);
    int ink = 0;
    for (int y = 780; y < 950; ++y)
        for (int x = 20; x < 380; ++x) ink += !Near(Pixel(frame.get(), x, y), kBackground, 30);
    EXPECT_GT(ink, 500);
    ASSERT_EQ(text.Links().size(), 1u);
    const Glyph& h = text.Glyphs()[size_t(text.Links()[0].firstGlyph)];
    EXPECT_EQ(h.ch, U'h');
    Vector2 onLink = origin + h.rect.center();
    EXPECT_EQ(text.LinkAt(onLink, origin), std::optional<std::string>("shop"));
    EXPECT_EQ(text.LinkAt(origin + text.Glyphs()[0].rect.center(), origin), std::nullopt);
    // The gold glyphs are drawn gold.
    int gold = 0;
    for (int i = 0; i < text.Links()[0].glyphCount; ++i) {
        const Glyph& g = text.Glyphs()[size_t(text.Links()[0].firstGlyph + i)];
        for (int y = int(g.quad.y); y < int(g.quad.yMax()); ++y)
            for (int x = int(g.quad.x); x < int(g.quad.xMax()); ++x)
                gold += Near(Pixel(frame.get(), int(origin.x) + x, int(origin.y) + y), {255, 215, 0, 255}, 12);
    }
    EXPECT_GT(gold, 40);
}

TEST_F(RendererTest, FlipsMirrorAboutThePivot) {
    Sprite quads = Sprite::Load("quadrants");
    renderer.DrawSprite(quads, {100, 100}, {64, 64}, 0, Color::White(), true, false, {0.5f, 0.5f});
    renderer.DrawSprite(quads, {300, 100}, {64, 64}, 0, Color::White(), false, true, {0.5f, 0.5f});
    // Pivot bottom-left and flipped in x: the sprite extends to the left of the pivot.
    renderer.DrawSprite(quads, {200, 300}, {64, 64}, 0, Color::White(), true, false);
    auto f = Frame();
    EXPECT_TRUE(Near(Pixel(f.get(), 76, 76), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Pixel(f.get(), 124, 76), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(f.get(), 276, 76), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Pixel(f.get(), 276, 124), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(f.get(), 190, 246), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(f.get(), 210, 280), kBackground));
}

TEST_F(RendererTest, AlphaBlendsAndNestedClipsIntersect) {
    renderer.FillRect({0, 0, 100, 100}, Color(1, 1, 1, 0.5f));
    // An opaque texture is copied without blending only while the draw itself is opaque.
    Sprite quads = Sprite::Load("quadrants");
    ASSERT_TRUE(quads.texture()->Opaque());
    renderer.DrawSprite(quads, {400, 100}, {64, 64}, 0, Color(1, 1, 1, 0.5f), false, false, {0.5f, 0.5f});
    renderer.DrawSprite(quads, {480, 100}, {64, 64}, 0, Color::White(), false, false, {0.5f, 0.5f});
    renderer.DrawSprite(quads, {400, 180}, {64, 64}, 0, Color(1, 1, 1, 0.5f), false, false, {0.5f, 0.5f});
    renderer.PushClip({200, 200, 100, 100});
    renderer.PushClip({250, 250, 100, 100});
    renderer.FillRect({150, 150, 300, 300}, {0, 1, 0});
    renderer.PopClip();
    renderer.FillRect({150, 150, 20, 20}, {0, 0, 1});  // outer clip only: hidden
    renderer.FillRect({210, 210, 10, 10}, {0, 0, 1});
    renderer.PushClip({600, 600, 10, 10});  // off the inner clip: an empty clip hides everything
    renderer.PushClip({0, 0, 10, 10});
    renderer.FillRect({0, 0, 540, 960}, {1, 0, 0});
    renderer.PopClip();
    renderer.PopClip();
    renderer.PopClip();
    auto f = Frame();
    EXPECT_TRUE(Near(Pixel(f.get(), 50, 50), {138, 142, 158, 255}, 3));
    EXPECT_TRUE(Near(Pixel(f.get(), 275, 275), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Pixel(f.get(), 225, 225), kBackground));
    EXPECT_TRUE(Near(Pixel(f.get(), 160, 160), kBackground));
    EXPECT_TRUE(Near(Pixel(f.get(), 215, 215), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Pixel(f.get(), 5, 5), {138, 142, 158, 255}, 3));
    for (int y : {80, 160}) EXPECT_TRUE(Near(Pixel(f.get(), 380, y), {138, 15, 30, 255}, 3)) << y;
    EXPECT_TRUE(Near(Pixel(f.get(), 460, 80), {255, 0, 0, 255}, 0));
    EXPECT_FALSE(Sprite::Load("coin").texture()->Opaque());
}

TEST_F(RendererTest, InvalidInputsDrawNothing) {
    rendertest::LogCapture log;
    Sprite missing = Sprite::Load("no/such/sprite");
    renderer.DrawSprite(missing, {100, 100}, {50, 50});
    renderer.DrawSliced(missing, {0, 0, 100, 100});
    renderer.DrawTexture(nullptr, {0, 0, 1, 1}, {0, 0, 100, 100});
    renderer.DrawLine({10, 10}, {10, 10}, 5, Color::White());
    renderer.FillCircle({10, 10}, 0, Color::White());
    renderer.FillRect({10, 10, -5, 20}, Color::White());
    renderer.PopClip();  // unbalanced
    auto f = Frame();
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 200; x += 7) ASSERT_TRUE(Near(Pixel(f.get(), x, y), kBackground, 0)) << x << "," << y;
}

TEST_F(RendererTest, TexturesFollowTheRendererInUse) {
    Sprite quads = Sprite::Load("quadrants");
    renderer.DrawSprite(quads, {32, 32}, {64, 64}, 0, Color::White(), false, false, {0.5f, 0.5f});
    renderer.Present();
    // A second renderer (and a restart of the first) gets its own upload of the same surface.
    Renderer other;
    ASSERT_TRUE(other.Init(64, 64, true, "other"));
    other.BeginFrame(Color::Black());
    other.DrawSprite(quads, {32, 32}, {64, 64}, 0, Color::White(), false, false, {0.5f, 0.5f});
    auto f = (other.Present(), other.ReadFrame());
    EXPECT_TRUE(Near(Pixel(f.get(), 10, 10), {255, 0, 0, 255}));
    other.Shutdown();
    ASSERT_TRUE(renderer.Init(64, 64, true, "again"));
    renderer.BeginFrame(Color::Black());
    renderer.DrawSprite(quads, {32, 32}, {64, 64}, 0, Color::White(), false, false, {0.5f, 0.5f});
    f = Frame();
    EXPECT_TRUE(Near(Pixel(f.get(), 54, 54), {255, 255, 255, 255}));
    EXPECT_EQ(renderer.Width(), 64);
    EXPECT_EQ(renderer.Height(), 64);
}

} // namespace

namespace {

// An untinted rotated sprite takes SDL's rotate-and-blit path in software; the tinted one the
// triangle path. Both must put the same pixels in the same place for every pivot and flip.
TEST_F(RendererTest, RotatedSpritesMatchBetweenSoftwarePaths) {
    struct Case {
        Vector2 size, pivot;
        bool flipX, flipY;
        float degrees;
    } cases[] = {
        {{96, 96}, {0.5f, 0.5f}, false, false, 30},  {{96, 64}, {0, 0}, true, false, 75},
        {{64, 96}, {0.3f, 0.8f}, false, true, 200},  {{-80, 80}, {0.5f, 0.2f}, true, true, 315},
        {{80, 80}, {1, 1}, false, false, -45},
    };
    Sprite quads = Sprite::Load("quadrants");
    const Color almostWhite(1, 1, 1, 0.9999f);  // the same bytes, but tinted as far as paths go
    for (const Case& c : cases) {
        renderer.BeginFrame(Color::Black());
        renderer.DrawSprite(quads, {135, 200}, c.size, c.degrees, Color::White(), c.flipX, c.flipY, c.pivot);
        renderer.DrawSprite(quads, {405, 200}, c.size, c.degrees, almostWhite, c.flipX, c.flipY, c.pivot);
        auto f = Frame();
        // Edges may land a pixel apart (the paths round differently).
        auto m = rendertest::CompareLoosely(f.get(), f.get(), {0, 50, 270, 300}, 270);
        EXPECT_GT(m.ink, 3000) << c.degrees;
        EXPECT_LT(m.differ, m.ink / 20) << c.degrees;
    }
}

} // namespace

namespace {

// With SDL's dummy video driver a window still opens, on the software fallback renderer.
TEST(RendererWindowTest, WindowModeDrawsAndReadsBack) {
    rendertest::UseTestAssets();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");  // never a real display, whatever the environment
    Renderer r;
    ASSERT_TRUE(r.Init(200, 300, false, "window"));
    EXPECT_FALSE(r.IsHeadless());
    EXPECT_EQ(r.Width(), 200);
    EXPECT_EQ(r.Height(), 300);
    r.BeginFrame(Color::Black());
    r.FillRect({10, 10, 50, 50}, {0, 1, 0});
    auto f = r.ReadFrame();
    ASSERT_TRUE(f);
    EXPECT_TRUE(Near(Pixel(f.get(), 30, 30), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Pixel(f.get(), 100, 100), {0, 0, 0, 255}));
    r.Present();
    r.Shutdown();
    EXPECT_EQ(r.Raw(), nullptr);
}

} // namespace
