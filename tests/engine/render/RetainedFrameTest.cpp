// Headless frames are recorded and only what changed is drawn again: every frame must come out
// exactly as a full redraw of the same draws, whatever moves, comes, goes or changes its pixels.
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace engine;

namespace {

constexpr int kW = 320, kH = 480;

SurfacePtr Surface(int w, int h) { return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, Texture::kFormat)); }

void Paint(SDL_Surface* s, Uint32 seed) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 a = (x + y) % 3 ? 0xFF000000 : 0x80000000;  // some see-through texels
            reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
                a | ((x * 7 + seed * 40) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x ^ y) + seed * 90) % 256;
        }
}

// One frame of the script: where the piece is, what shows and what the text says.
struct Step {
    float x = 60;            // the moving piece (sprite, line, circle, a clipped disc)
    bool extra = false;      // a piece that comes and goes
    const char* text = "Score 0";
    Uint32 picture = 0;      // a picture whose pixels are rewritten when this changes
    float turn = 20;         // a turned picture
    bool dim = false;        // a see-through full-screen dim and a panel over it
    bool scribble = false;   // after the frame, pixels drawn outside any frame
    enum Expect { Any, Nothing, Part, Full } expect = Any;
};

class Scene {
public:
    Scene() {
        SurfacePtr bg = Surface(kW, kH * 3 / 4);
        for (int y = 0; y < bg->h; ++y)
            for (int x = 0; x < bg->w; ++x)
                reinterpret_cast<Uint32*>(static_cast<uint8_t*>(bg->pixels) + y * bg->pitch)[x] =
                    0xFF000000 | (x & 0xFF) << 16 | (y & 0xFF) << 8 | 0x40;
        background = Texture::FromSurface(std::move(bg));
        SurfacePtr p = Surface(32, 32);
        Paint(p.get(), 0);
        picture = Texture::FromSurface(std::move(p));
        quads = Sprite::Load("quadrants");
        panel = Sprite::Load("panel");
        coin = Sprite::Load("coin");
    }

    void SetPicture(Uint32 seed) {
        if (seed == pictureSeed) return;
        pictureSeed = seed;
        Paint(picture->Surface(), seed);
        picture->MarkDirty();
    }

    void Draw(Renderer& r, const Step& s) const {
        r.BeginFrame(Color::FromBytes(20, 30, 60));
        r.DrawTexture(background, {0, 0, 1, 1}, {0, 0, float(kW), float(kH * 3 / 4)});
        r.DrawSprite(quads, {160, 200}, {200, 200});                 // scaled, baked once still
        r.DrawSprite(quads, {150, 268}, {20, 20});                   // scaled, too small to bake
        r.DrawSprite(quads, {220, 330}, {90, 60}, 33, Color(1, 0.8f, 0.8f, 0.9f));  // turned and tinted
        r.DrawSprite(quads, {90, 330}, {60, 60}, s.turn);            // turned
        r.DrawSliced(panel, {40, 380, 240, 80});
        r.DrawTexture(picture, {0, 0, 1, 1}, {260, 60, 32, 32});
        r.PushClip({20, 20, 120, 60});
        r.FillCircle({s.x, 50}, 40, Color(0.2f, 0.9f, 0.3f, 0.7f));
        r.PopClip();
        r.DrawLine({s.x, 100}, {s.x + 30, 160}, 3, Color(1, 1, 0, 1));
        r.DrawSprite(coin, {s.x, 250}, {40, 40});
        r.FillCircle({s.x, 420}, 12, Color(1, 0.5f, 0, 0.8f));
        if (s.extra) r.DrawSprite(coin, {250, 150}, {30, 30});
        if (s.dim) {
            r.FillRect({0, 0, float(kW), float(kH)}, Color(0, 0, 0, 0.5f));
            r.DrawSliced(panel, {60, 100, 200, 150});
        }
        TextStyle style;
        style.size = 24;
        TextLayout text(s.text, style, {200, 50});
        r.DrawText(text, {70, 120});
    }

    std::shared_ptr<Texture> background, picture;
    Sprite quads, panel, coin;
    Uint32 pictureSeed = 0;
};

// The first pixel where two frames differ, or "" when they are the same.
std::string FirstDifference(const SDL_Surface* a, const SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        if (std::memcmp(ra, rb, size_t(a->w) * 4) == 0) continue;
        for (int x = 0; x < a->w; ++x)
            if (std::memcmp(ra + x * 4, rb + x * 4, 4) != 0) return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    return "";
}

} // namespace

TEST(RetainedFrame, EveryFrameIsTheFullRedraw) {
    rendertest::UseTestAssets();
    Renderer dirty, full;
    ASSERT_TRUE(dirty.Init(kW, kH, true, "dirty"));
    ASSERT_TRUE(full.Init(kW, kH, true, "full"));
    ASSERT_TRUE(dirty.Retained());
    full.SetRetained(false);
    Scene scene;
    const Step script[] = {
        {.expect = Step::Full},  // the first frame
        {},
        {},
        {},
        {},
        {.expect = Step::Nothing},  // held still, and baked
        {.x = 90, .expect = Step::Part},
        {.x = 125},  // half over the small scaled picture, which is drawn whole
        {.x = 150, .extra = true},
        {.x = 150, .extra = true, .text = "Score 10"},
        {.x = 150, .extra = true, .text = "Score 20"},  // one glyph of the same count
        {.x = 150, .text = "Score 20", .picture = 1},
        {.x = 150, .text = "Score 20", .picture = 1, .turn = 50},
        {.x = 150, .text = "Score 20", .picture = 1, .turn = 50, .dim = true},
        {.x = 180, .text = "Score 20", .picture = 1, .turn = 50, .dim = true, .expect = Step::Part},
        {.x = 180, .text = "Well done!", .picture = 1, .turn = 50, .dim = true},  // new glyphs
        {.x = 180, .text = "Well done!", .picture = 2, .turn = 50, .dim = true, .scribble = true},
        {.x = 180, .text = "Well done!", .picture = 2, .turn = 50, .dim = true, .expect = Step::Full},
        {.x = 180, .text = "Well done!", .picture = 2, .turn = 50, .dim = true, .expect = Step::Nothing},
        {.x = 60, .text = "", .picture = 2, .turn = 50, .dim = true, .expect = Step::Part},
        {.x = -30, .extra = true, .text = "Score 0"},  // half off the frame
    };
    int index = 0;
    for (const Step& s : script) {
        SCOPED_TRACE("step " + std::to_string(index++));
        scene.SetPicture(s.picture);
        scene.Draw(dirty, s);
        scene.Draw(full, s);
        dirty.EndFrame();
        const Renderer::FrameDraw drawn = dirty.LastDraw();
        SurfacePtr a = dirty.ReadFrame(), b = full.ReadFrame();
        ASSERT_TRUE(a && b);
        EXPECT_EQ(FirstDifference(a.get(), b.get()), "");
        switch (s.expect) {
        case Step::Any: break;
        case Step::Nothing:
            EXPECT_FALSE(drawn.full);
            EXPECT_EQ(drawn.pixels, 0);
            break;
        case Step::Part:
            EXPECT_FALSE(drawn.full);
            EXPECT_GT(drawn.pixels, 0);
            EXPECT_LT(drawn.pixels, kW * kH * 3 / 4);
            break;
        case Step::Full: EXPECT_TRUE(drawn.full); break;
        }
        if (s.scribble) {
            // Drawn outside a frame: lands at once, and the next frame cannot trust the old pixels.
            for (Renderer* r : {&dirty, &full}) r->FillRect({100, 100, 80, 80}, Color(1, 0, 1, 1));
            SurfacePtr a2 = dirty.ReadFrame(), b2 = full.ReadFrame();
            EXPECT_EQ(FirstDifference(a2.get(), b2.get()), "");
        }
    }
}

// What the list cannot describe is drawn in full: a frame drawn on through Raw, a renderer made
// again.
TEST(RetainedFrame, WhatTheListCannotTellIsDrawnInFull) {
    rendertest::UseTestAssets();
    Renderer r;
    ASSERT_TRUE(r.Init(kW, kH, true, "dirty"));
    Scene scene;
    for (int i = 0; i < 3; ++i) {
        scene.Draw(r, {});
        r.EndFrame();
    }
    EXPECT_FALSE(r.LastDraw().full);
    SDL_SetRenderDrawColor(r.Raw(), 255, 0, 0, 255);
    SDL_RenderClear(r.Raw());
    r.Invalidate();
    scene.Draw(r, {});
    r.EndFrame();
    EXPECT_TRUE(r.LastDraw().full);
    SurfacePtr f = r.ReadFrame();
    EXPECT_NE(rendertest::Pixel(f.get(), 5, kH - 5), (rendertest::Rgba{255, 0, 0, 255}));
    ASSERT_TRUE(r.Init(kW, kH, true, "again"));
    scene.Draw(r, {});
    r.EndFrame();
    EXPECT_TRUE(r.LastDraw().full);
}

// A window without a GPU draws on our own frame; each Present copies what changed to the
// window's surface, which must then hold the whole frame, also after the window changes size.
TEST(RetainedFrame, ASoftwareWindowIsGivenWhatChanged) {
    rendertest::UseTestAssets();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");  // never a real display, whatever the environment
    Renderer r;
    ASSERT_TRUE(r.Init(kW, kH, false, "window"));
    ASSERT_FALSE(r.IsHeadless());
    ASSERT_TRUE(r.Retained());  // the dummy driver has no GPU renderer
    auto shownMatches = [&] {
        SurfacePtr frame = r.ReadFrame();
        SurfacePtr shown(SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(r.Window()), SDL_PIXELFORMAT_RGBA32, 0));
        if (!frame || !shown || frame->w != shown->w || frame->h != shown->h) return std::string("no frame");
        for (int y = 0; y < frame->h; ++y)
            for (int x = 0; x < frame->w; ++x) {
                auto at = [&](const SDL_Surface* s) {
                    return reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] & 0xFFFFFF;
                };
                if (at(frame.get()) != at(shown.get())) return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        return std::string();
    };
    Scene scene;
    const Step script[] = {{}, {}, {.x = 90}, {.x = 120, .extra = true}, {.x = 120, .text = "Score 5", .dim = true}};
    int index = 0;
    for (const Step& s : script) {
        SCOPED_TRACE("step " + std::to_string(index++));
        scene.Draw(r, s);
        r.Present();
        EXPECT_EQ(shownMatches(), "");
    }
    EXPECT_FALSE(r.LastDraw().full);

    SDL_SetWindowSize(r.Window(), 300, 400);
    r.HandleResize();
    EXPECT_EQ(r.Width(), 300);
    EXPECT_EQ(r.Height(), 400);
    for (const Step& s : {Step{.x = 120}, Step{.x = 150}}) {
        scene.Draw(r, s);
        r.Present();
        EXPECT_EQ(shownMatches(), "");
    }
}
