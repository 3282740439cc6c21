// The world pass on real frames: placement through the camera, pivot, rotation, flips, tint,
// 9-slice stretching, draw order, lines and particle bursts, and what bad scene data does.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "RenderTestSupport.h"
#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SvgImage.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;
using rendertest::Rgba;

namespace {

// Black doubles as the background: a probe that expects it checks that nothing was drawn there.
constexpr Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

// With the camera over the origin, world (1, 2) lands on frame pixel (100 + 20, 100 - 40) = (120,
// 60), because world y points up and frame y down. The fixed pixel coordinates in the tests below
// rest on this mapping, so changing the size here moves them all.
HarnessOptions Options(std::string scene = "Empty") {
    HarnessOptions o;
    o.assetsDir = rendertest::FixturesDir() / "world";
    o.scene = std::move(scene);
    // 200 px for the camera's 10 units: 20 px per unit.
    o.width = 200;
    o.height = 200;
    return o;
}

SurfacePtr NewSurface(int w, int h) { return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)); }

void Fill(SDL_Surface* s, int x, int y, int w, int h, Rgba c) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, Uint8(c[0]), Uint8(c[1]), Uint8(c[2]), Uint8(c[3])));
}

// 20 × 20 px in four colours (top-left red, top-right green, bottom-left blue, bottom-right
// white), sampled nearest so probes read exact colours.
Sprite Quadrants(Vector2 pivot = {0.5f, 0.5f}) {
    SurfacePtr s = NewSurface(20, 20);
    Fill(s.get(), 0, 0, 10, 10, kRed);
    Fill(s.get(), 10, 0, 10, 10, kGreen);
    Fill(s.get(), 0, 10, 10, 10, kBlue);
    Fill(s.get(), 10, 10, 10, 10, kWhite);
    // 20 px at 20 px per unit make one unit, which is 20 frame px at scale 1, so texture and frame
    // pixels match one to one.
    return Sprite::FromTexture(Texture::FromSurface(std::move(s), false), std::nullopt, 20, pivot);
}

Sprite Solid(Rgba c, float ppu = 20) {
    SurfacePtr s = NewSurface(20, 20);
    Fill(s.get(), 0, 0, 20, 20, c);
    return Sprite::FromTexture(Texture::FromSurface(std::move(s), false), std::nullopt, ppu);
}

// 30 × 10 px: red | green | blue columns of 10 px, the outer two the 9-slice border; 10 px a unit.
Sprite Plank() {
    SurfacePtr s = NewSurface(30, 10);
    Fill(s.get(), 0, 0, 10, 10, kRed);
    Fill(s.get(), 10, 0, 10, 10, kGreen);
    Fill(s.get(), 20, 0, 10, 10, kBlue);
    // At 10 px per unit the plank is 3 x 1 units. Its border is set on the left and right only;
    // top and bottom are 0, so the height stretches as a whole.
    return Sprite::FromTexture(Texture::FromSurface(std::move(s), false), std::nullopt, 10, {0.5f, 0.5f},
                               SpriteBorder{10, 0, 10, 0});
}

// Sprites with equal order and depth are drawn in creation order, so the sequence of calls matters
// to a test. The returned pointer is the component on the scene's object and must not be used once
// that object is destroyed.
SpriteRenderer* AddSprite(const std::string& name, Sprite sprite, Vector3 position, int order = 0) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition(position);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->SetSprite(std::move(sprite));
    r->sortingOrder = order;
    return r;
}

// Renders the scene as it stands without stepping it, so changes made to a component since the
// last frame show at once and no game time passes. Reading back comes second because it returns
// what was just drawn.
SurfacePtr Frame() {
    RenderSystem::Render();
    return RenderSystem::Get()->ReadFrame();
}

struct Probe {
    Vector2 at; // px, top-left origin
    Rgba expect;
};

// Probes may be absolute, with the default offset of zero, or relative to a point given as the
// offset. A mismatch does not stop the loop, so one run shows every wrong pixel.
void ExpectProbes(const SDL_Surface* frame, const std::vector<Probe>& probes, Vector2 offset = {}) {
    for (const Probe& p : probes) {
        int x = int(p.at.x + offset.x), y = int(p.at.y + offset.y);
        Rgba got = rendertest::Pixel(frame, x, y);
        EXPECT_TRUE(rendertest::Near(got, p.expect))
            << "at (" << x << "," << y << ") got " << got[0] << "," << got[1] << "," << got[2];
    }
}

class WorldRender : public ::testing::Test {
protected:
    // Built anew with each test's fixture object, so scenes do not leak between tests. A failed
    // ASSERT in SetUp makes gtest skip the test body, which may therefore rely on a loaded scene.
    Harness h{Options()};
    void SetUp() override { ASSERT_TRUE(h.ok()); }
};

// Each quadrant is probed 5 px from the pivot, its middle at scale 1, so the four colours show how
// the picture is turned or mirrored. A 90 degree turn counter-clockwise brings the green top right
// to the top left, so (-5, -5) expects green. At scale 2 the sprite reaches 20 px from its centre,
// so 18 is still inside and 22 is background. With the pivot at the bottom left the picture spans
// x from 0 to 20 and y from -20 to 0.
TEST_F(WorldRender, SpriteLandsWhereTheCameraMapsItsPivotTurnedFlippedAndScaled) {
    struct Case {
        const char* name;
        Vector3 camera, position;
        float rotation;
        Vector3 scale;
        bool flipX;
        Vector2 pivot;
        std::vector<Probe> probes; // offsets from the camera's screen point of the position
    };
    const std::vector<Case> cases = {
        {"plain", {0, 0, -10}, {0, 0, 0}, 0, {1, 1, 1}, false, {0.5f, 0.5f},
         {{{-5, -5}, kRed}, {{5, -5}, kGreen}, {{-5, 5}, kBlue}, {{5, 5}, kWhite}, {{15, 0}, kBlack}}},
        {"flipX mirrors", {0, 0, -10}, {0, 0, 0}, 0, {1, 1, 1}, true, {0.5f, 0.5f},
         {{{-5, -5}, kGreen}, {{5, -5}, kRed}, {{-5, 5}, kWhite}}},
        {"negative scale mirrors", {0, 0, -10}, {0, 0, 0}, 0, {-1, 1, 1}, false, {0.5f, 0.5f},
         {{{-5, -5}, kGreen}, {{5, -5}, kRed}}},
        {"flipX and negative scale cancel", {0, 0, -10}, {0, 0, 0}, 0, {-1, 1, 1}, true, {0.5f, 0.5f},
         {{{-5, -5}, kRed}, {{5, -5}, kGreen}}},
        {"90 degrees turns counter-clockwise", {0, 0, -10}, {0, 0, 0}, 90, {1, 1, 1}, false, {0.5f, 0.5f},
         {{{-5, -5}, kGreen}, {{5, -5}, kWhite}, {{-5, 5}, kRed}, {{5, 5}, kBlue}}},
        {"pivot at the bottom-left", {0, 0, -10}, {0, 0, 0}, 0, {1, 1, 1}, false, {0, 0},
         {{{5, -15}, kRed}, {{15, -15}, kGreen}, {{5, -5}, kBlue}, {{15, -5}, kWhite}, {{-5, 5}, kBlack}}},
        {"scale 2 off centre", {0, 0, -10}, {1, -1, 0}, 0, {2, 2, 1}, false, {0.5f, 0.5f},
         {{{-10, -10}, kRed}, {{10, 10}, kWhite}, {{18, -18}, kGreen}, {{22, 0}, kBlack}}},
        {"camera moved", {1.5f, 2, -10}, {1.5f, 2, 0}, 0, {1, 1, 1}, false, {0.5f, 0.5f},
         {{{-5, -5}, kRed}, {{5, 5}, kWhite}}},
    };
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    SpriteRenderer* r = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's sprite has to be gone before the next frame, or its pixels could
        // answer the new probes. The step runs between destroying it and adding the next one.
        if (r) Destroy(&r->gameObject());
        h.Step();
        cam->transform().SetPosition(c.camera);
        r = AddSprite(c.name, Quadrants(c.pivot), c.position);
        r->transform().SetRotation(c.rotation);
        r->transform().SetLocalScale(c.scale);
        r->flipX = c.flipX;
        // Asking the camera for the point keeps the probes valid in the cases where the camera has
        // moved.
        Vector3 screen = cam->WorldToScreenPoint(c.position);
        SurfacePtr frame = Frame();
        // Screen y counts up from the bottom and surface y down from the top, so it is flipped.
        // For position (1, -1) the screen point is (120, 80), which is frame pixel (120, 120).
        ExpectProbes(frame.get(), c.probes, {screen.x, float(h.height()) - screen.y});
    }
}

// A picture drawn far larger than the frame (a backdrop) is kept in software as only the part
// that shows once it holds still: the frame must be the very same as drawing it whole, and the
// part must be where the frame shows it, not off by a pixel.
TEST_F(WorldRender, ABackdropLargerThanTheFrameDrawsTheSameFromThePartThatShows) {
    std::ifstream in(rendertest::FixturesDir() / "coin.svg", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // 64 px at 2 px per unit: 32 units, 640 px across in the 200 px frame, off centre so the
    // inner ring's edge crosses the frame.
    Sprite coin = Sprite::FromSvg(SvgImage::FromBytes(bytes, "coin.svg"), 2);
    ASSERT_TRUE(coin.valid());
    AddSprite("backdrop", coin, {3.3f, -2.1f, 0});
    SurfacePtr viaPart;
    // The same size has to be requested again and again before the raster settles, so the scene is
    // drawn kSettleRequests + 1 times and the last frame is kept.
    for (int i = 0; i <= SvgImage::kSettleRequests; ++i) viaPart = Frame();

    Camera* cam = Camera::main();
    Vector3 screen = cam->WorldToScreenPoint({3.3f, -2.1f, 0});
    Renderer& r = *RenderSystem::Get();
    SurfacePtr whole;
    for (int i = 0; i <= SvgImage::kSettleRequests; ++i) {
        // The reference goes straight to the renderer at 640 x 640, bypassing the scene. It is
        // repeated as often as the scene was, so that both sides compare settled rasters.
        r.BeginFrame(cam->backgroundColor);
        r.DrawSprite(coin, {screen.x, float(h.height()) - screen.y}, {640, 640});
        whole = r.ReadFrame();
    }
    ASSERT_EQ(viaPart->h, whole->h);
    // Rows are compared one at a time over w * 4 bytes, since the two surfaces may differ in pitch
    // and padding bytes mean nothing.
    for (int y = 0; y < whole->h; ++y)
        ASSERT_EQ(std::memcmp(static_cast<const uint8_t*>(viaPart->pixels) + y * viaPart->pitch,
                              static_cast<const uint8_t*>(whole->pixels) + y * whole->pitch, size_t(whole->w) * 4), 0)
            << "row " << y;
    // What was drawn is the 200 x 200 part, not the 640 x 640 raster.
    auto part = coin.TexturePart(10, 640, 640, {154, 178, 200, 200});
    // The centre is at frame (100 + 66, 100 + 42) = (166, 142), so the 640 px picture starts at
    // (166 - 320, 142 - 320) = (-154, -178). The frame's corner therefore lies at (154, 178)
    // inside it, and the scale is 640 / 64 = 10. These must be the numbers the scene's own drawing
    // came to, or this would ask for a different part.
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Width(), 200);
}

TEST_F(WorldRender, TintMultipliesColourAndAlphaBlends) {
    auto* r = AddSprite("Tinted", Solid(kWhite), {0, 0, 0});
    r->SetColor({1, 0.5f, 0, 0.5f});
    SurfacePtr frame = Frame();
    // White times the tint, at half alpha over black: red 255 * 0.5 is about 128, green 255 * 0.5
    // * 0.5 about 64. The tolerance of 4 allows for rounding in the blend.
    EXPECT_TRUE(rendertest::Near(rendertest::Pixel(frame.get(), 100, 100), {128, 64, 0, 255}, 4));
    r->SetColor(Color::White().WithAlpha(0));
    frame = Frame();
    EXPECT_TRUE(rendertest::Near(rendertest::Pixel(frame.get(), 100, 100), kBlack));
}

// At 5 x 1 units the plank covers x from 50 to 150 and y from 90 to 110. Its borders are 20 px
// each, so red runs to 70, green from 70 to 130 and blue from there on; the probes at 66 and 74,
// and at 126 and 134, sit 4 px on either side of the seams.
TEST_F(WorldRender, SlicedSpriteKeepsItsBordersAndStretchesTheMiddle) {
    struct Case {
        const char* name;
        // In units, before the transform's scale. Size {3, 1} at scale {2, 1, 1} spans 6 units, or
        // 120 px, and each border doubles to 40 px.
        Vector2 size;
        float rotation;
        Vector3 scale;
        bool flipX;
        std::vector<Probe> probes; // drawn about (100, 100)
    };
    // The border is 10 px of a 10 px unit: one unit, 20 frame px, at scale 1.
    const std::vector<Case> cases = {
        {"5 x 1 units", {5, 1}, 0, {1, 1, 1}, false,
         {{{55, 100}, kRed}, {{66, 100}, kRed}, {{74, 100}, kGreen}, {{126, 100}, kGreen}, {{134, 100}, kBlue},
          {{146, 100}, kBlue}, {{46, 100}, kBlack}, {{154, 100}, kBlack}, {{100, 92}, kGreen}, {{100, 113}, kBlack}}},
        {"turned 90 degrees", {5, 1}, 90, {1, 1, 1}, false,
         {{{100, 145}, kRed}, {{100, 100}, kGreen}, {{100, 55}, kBlue}, {{113, 100}, kBlack}}},
        {"scale widens the borders too", {3, 1}, 0, {2, 1, 1}, false,
         {{{44, 100}, kRed}, {{76, 100}, kRed}, {{84, 100}, kGreen}, {{124, 100}, kBlue}, {{156, 100}, kBlue},
          {{36, 100}, kBlack}}},
        {"shorter than its borders", {1, 1}, 0, {1, 1, 1}, false,
         {{{93, 100}, kRed}, {{107, 100}, kBlue}, {{113, 100}, kBlack}}},
        {"flipped", {5, 1}, 0, {1, 1, 1}, true, {{{55, 100}, kBlue}, {{100, 100}, kGreen}, {{145, 100}, kRed}}},
    };
    SpriteRenderer* r = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (r) Destroy(&r->gameObject());
        h.Step();
        r = AddSprite(c.name, Plank(), {0, 0, 0});
        r->drawMode = SpriteDrawMode::Sliced;
        // When the width is less than both borders together they shrink to share it: 1 unit is 20
        // px, so red and blue get 10 px each and no green remains.
        r->size = c.size;
        r->flipX = c.flipX;
        // Turning by 90 degrees counter-clockwise swings the left end down, so red is expected at
        // the bottom, (100, 145).
        r->transform().SetRotation(c.rotation);
        r->transform().SetLocalScale(c.scale);
        SurfacePtr frame = Frame();
        ExpectProbes(frame.get(), c.probes);
    }
}

TEST_F(WorldRender, DrawsBySortingOrderThenFarToNearThenCreation) {
    // The near sprite is created before the far one, so drawing in creation order alone would put
    // red on top and fail.
    AddSprite("near", Solid(kGreen), {0, 0, 0});
    AddSprite("far", Solid(kRed), {0, 0, 5});
    AddSprite("front", Solid(kBlue), {2, 0, 9}, 2);
    AddSprite("back", Solid(kWhite), {2, 0, -3}, -1);
    // Shares order 0 and z 0 with "near", so its later creation alone places it after.
    AddSprite("tie", Solid(kWhite), {-3, 0, 0});
    // An inactive object and a disabled component must both be missing from the draw order, not
    // merely invisible.
    AddSprite("hidden", Solid(kWhite), {0, 0, 0})->gameObject().SetActive(false);
    AddSprite("off", Solid(kWhite), {0, 0, 0})->SetEnabled(false);
    h.Step();

    std::vector<std::string> names;
    for (Renderable* r : RenderSystem::DrawOrder()) names.push_back(r->name());
    // Order -1 comes first and 2 last. Within order 0, z 5 is drawn before z 0 because the camera
    // looks from negative z.
    EXPECT_EQ(names, (std::vector<std::string>{"back", "far", "near", "tie", "front"}));

    SurfacePtr frame = Frame();
    // Nearer wins at equal order; a higher order wins even when it lies farther back.
    EXPECT_TRUE(rendertest::Near(rendertest::Pixel(frame.get(), 100, 100), kGreen));
    // "back" shares this spot and is nearer to the camera at z -3, yet order 2 beats order -1.
    EXPECT_TRUE(rendertest::Near(rendertest::Pixel(frame.get(), 140, 100), kBlue));
}

TEST_F(WorldRender, LineFollowsItsPointsInWorldOrLocalSpace) {
    GameObject* g = GameObject::Create("Line");
    auto* line = g->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    line->width = 0.2f; // 4 px
    line->SetColor({1, 0, 0, 1});
    SurfacePtr frame = Frame();
    // The points map to (60, 100), (140, 100) and (140, 60). A 4 px stroke reaches 2 px to each
    // side, so 5 px off the line is background, and the corner at (140, 100) must be filled.
    ExpectProbes(frame.get(), {{{60, 100}, kRed}, {{60, 101}, kRed}, {{60, 105}, kBlack}, {{140, 70}, kRed},
                               {{145, 70}, kBlack}, {{100, 70}, kBlack}, {{140, 100}, kRed}});

    line->useWorldSpace = false;
    g->transform().SetPosition({0, -2, 0});
    g->transform().SetRotation(90);
    // The remaining local points follow the same way: (-2, 0) goes to world (0, -4), pixel (100,
    // 180), and (2, 2) goes to world (-2, 0), pixel (60, 100). The second stroke thus runs left
    // from the centre.
    frame = Frame();
    // Local (2, 0) is now 2 units up from (0, -2): a vertical stroke through the centre column.
    ExpectProbes(frame.get(), {{{100, 130}, kRed}, {{100, 170}, kRed}, {{55, 100}, kBlack}, {{70, 100}, kRed}});

    // Only three points exist, so index 7 is reported and changes nothing; the list does not grow
    // to reach it.
    line->SetPosition(7, {0, 0, 0});
    EXPECT_TRUE(h.LogContains("SetPosition(7) out of range"));
    EXPECT_EQ(line->positionCount(), 3);
    line->SetPositionCount(1);
    // One point makes no segment, so a pixel that was red a moment ago is background again.
    EXPECT_TRUE(rendertest::Near(rendertest::Pixel(Frame().get(), 100, 130), kBlack));

    // A long diagonal is drawn in pieces; the stroke stays whole and no wider.
    g->transform().SetRotation(0);
    g->transform().SetPosition({0, 0, 0});
    line->SetPositions({{-4, -4, 0}, {4, 4, 0}});
    frame = Frame();
    int gaps = 0;
    // The line runs from (20, 180) to (180, 20), where x + y = 200. The scan stays 2 px clear of
    // both ends and counts the pixels that are not red, so a gap between two pieces shows up.
    for (int t = 22; t <= 178; ++t) gaps += !rendertest::Near(rendertest::Pixel(frame.get(), t, 200 - t), kRed);
    EXPECT_EQ(gaps, 0);
    // Both probes are 6 px off the line along one axis, about 4.2 px at right angles to it, well
    // beyond the 2 px half width.
    ExpectProbes(frame.get(), {{{60, 134}, kBlack}, {{66, 140}, kBlack}});
}

TEST_F(WorldRender, BurstIsReproducibleSpreadsSlowsFadesAndEnds) {
    // The two bursts share seed and settings and differ in name and place alone, so equal
    // particles show that neither of those feeds the random numbers.
    auto make = [](const std::string& name, Vector3 at) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetPosition(at);
        auto* b = g->AddComponent<ParticleBurst>();
        b->count = 24;
        b->lifetime = 1;
        b->speed = 3;
        b->seed = 5;
        return b;
    };
    ParticleBurst* a = make("A", {1, 1, 0});
    ParticleBurst* b = make("B", {-1, 0, 0});
    a->Play();
    b->Play();
    ASSERT_EQ(a->particleCount(), 24);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(a->particles()[i].direction, b->particles()[i].direction);
        EXPECT_EQ(a->particles()[i].speed, b->particles()[i].speed);
    }
    // The object moves on; its particles stay where they were thrown.
    a->transform().SetPosition({3, 3, 0});
    // Position comes from the origin stored at Play, not from the live transform.
    EXPECT_EQ(a->PositionOf(a->particles()[0]), (Vector3{1, 1, 0}));

    // Copied by value, because stepping changes the live particle and the second Play replaces it.
    const ParticleBurst::Particle first = a->particles()[0];
    // Starting values chosen so that the first comparison of each kind passes: any distance beats
    // 0, any step is below 1e9 and any fade is below 2.
    float lastDistance = 0, lastStep = 1e9f, lastFade = 2;
    for (int frame = 0; frame < 54; ++frame) {
        h.Step();
        const auto& p = a->particles()[0];
        float d = Vector3::Distance(a->PositionOf(p), {1, 1, 0});
        EXPECT_GT(d, lastDistance);
        // Distance keeps growing while the gain per step shrinks, which is what slowing down
        // without stopping or turning back looks like.
        EXPECT_LT(d - lastDistance, lastStep);
        EXPECT_LT(a->FadeOf(p), lastFade);
        lastStep = d - lastDistance, lastDistance = d, lastFade = a->FadeOf(p);
    }
    EXPECT_LT(a->SizeOf(a->particles()[0]), first.size);
    // The 54 steps above stay within the one second lifetime; 7 more go past it, and both bursts
    // end without a call to Stop.
    h.Step(7);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());

    // A second burst of the same object draws new directions, from where it is now.
    a->Play();
    // The seed is unchanged, so a Play that restarted the random sequence would repeat the first
    // direction.
    EXPECT_NE(a->particles()[0].direction, first.direction);
    EXPECT_EQ(a->particles()[0].origin, (Vector3{3, 3, 0}));
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
}

TEST(WorldRenderData, SceneDataBuildsBurstsLinesAndSlicedSprites) {
    Harness h(Options("Effects"));
    ASSERT_TRUE(h.ok());
    h.Step();
    auto* dust = h.Find("Dust")->GetComponent<ParticleSystem>();
    ASSERT_NE(dust, nullptr);
    // Nothing here calls Play, so the particles show that the burst started from its scene data.
    EXPECT_EQ(dust->particleCount(), 12);
    EXPECT_EQ(dust->seed, 7u);
    // Fresh particles sit together at the object: a red dot at world (1, 2).
    SurfacePtr frame = Frame();
    EXPECT_TRUE(rendertest::Near(rendertest::Pixel(frame.get(), 120, 60), kRed));

    auto* line = h.Find("Aim")->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_EQ(line->positions(), (std::vector<Vector3>{{0, 0, 0}, {1, 1, 0.5f}}));
    EXPECT_EQ(line->sortingOrder, 3);
    auto* wall = h.Find("Wall")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(wall->drawMode, SpriteDrawMode::Sliced);
    EXPECT_EQ(wall->size, (Vector2{2, 0.5f}));
    EXPECT_TRUE(wall->flipY);
    // Colour channels are floats from 0 to 1, so an alpha byte of 128 is 128 / 255, slightly more
    // than a half.
    EXPECT_FLOAT_EQ(wall->color().a, 128 / 255.f);

    h.StepSeconds(0.5f);
    EXPECT_FALSE(dust->isPlaying());
}

// Loading goes on past bad fields and reports each by its path: object index, component index and
// type, then field. Both indices count from 0, so objects[1] is the second object. Tests that
// follow a message back to the data rely on that form.
TEST(WorldRenderData, BadRendererDataIsReportedAndTheSceneStillLoads) {
    Harness h(Options("Bad"));
    ASSERT_TRUE(h.ok());
    EXPECT_TRUE(h.LogContains("objects[1].components[0](SpriteRenderer).drawMode: expected \"simple\" or \"sliced\""));
    EXPECT_TRUE(h.LogContains("Sprites/Nowhere"));
    EXPECT_TRUE(h.LogContains("objects[2].components[0](LineRenderer).positions[1]: expected [x,y] or [x,y,z]"));
    EXPECT_TRUE(h.LogContains("objects[2].components[0](LineRenderer).positions[2]"));
    EXPECT_TRUE(h.LogContains("objects[3].components[0](ParticleBurst).count"));
    EXPECT_TRUE(h.LogContains("objects[3].components[0](ParticleBurst).lifetime"));
    EXPECT_NE(h.Find("After"), nullptr);
    // The faulty points are dropped and the valid first one is kept, rather than the whole list
    // being discarded.
    EXPECT_EQ(h.Find("Line")->GetComponent<LineRenderer>()->positionCount(), 1);
    EXPECT_FALSE(h.Find("Escape")->GetComponent<SpriteRenderer>()->sprite().valid());
    auto* burst = h.Find("Burst")->GetComponent<ParticleBurst>();
    burst->Play();
    // With count and lifetime rejected, Play must still be callable and simply produce no
    // particles.
    EXPECT_EQ(burst->particleCount(), 0);
    h.Step();
    // The invalid sprite and the one-point line are still in the scene here, so this also shows
    // that drawing copes with them.
    EXPECT_TRUE(h.SaveFrame(h.dataDir() / "bad.png"));
}

TEST(WorldRenderData, HeadlessTestsMakeNoRendererUntilAFrameIsSaved) {
    Harness h(Options());
    ASSERT_TRUE(h.ok());
    h.Step(3);
    // Stepping alone must not create a renderer, so tests that never look at pixels do not pay for
    // one. Any drawing before this line would break the check.
    EXPECT_EQ(App::renderer(), nullptr);
    auto file = h.dataDir() / "frame.png";
    ASSERT_TRUE(h.SaveFrame(file));
    ASSERT_NE(App::renderer(), nullptr);
    // Reading the file back from disk proves that a decodable image was written, at the 200 x 200
    // size set in Options.
    SurfacePtr saved(IMG_Load(file.string().c_str()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->w, 200);
    EXPECT_EQ(saved->h, 200);
}

} // namespace
