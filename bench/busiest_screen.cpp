// The busiest screen drawn in software at 1080 x 1920 against the floor of drawing at all: one
// opaque full-screen texture copy per frame in the same renderer (fullscreen_copy_1080x1920_ms).
// Every frame is one game frame (not timed), then its drawing, timed up to SDL_RenderFlush.
//
// - render_vs_fullscreen_copy: a trick-shot level after its stored three-star shot, the result
//   popup settled (its stars, text and the banner over a dimmed board), drawn as the game draws
//   it: only what changed since the last frame is drawn again, and then copied to a window-sized
//   surface in the window's pixel format, as a window without a GPU is given its frame. This is
//   what such a device does every frame while the player looks at the result.
// - render_full_vs_fullscreen_copy: the same screen with every frame drawn in full (the renderer
//   not retaining frames), as before frames were retained (no copy: SDL drew straight into the
//   window's surface then).
// - render_redrawn_vs_fullscreen_copy: the popup again, retained but told every frame that its
//   pixels are lost, so every frame is recorded, then drawn whole and copied whole: the cost of
//   a frame where everything changes (a full-screen fade).
// - render_moving_vs_fullscreen_copy: level 18 before the shot, its one obstacle sliding to and
//   fro under the banner: something small changes every frame (drawn and copied as above).
// - render_moving_full_vs_fullscreen_copy: that screen drawn in full every frame.
// The *_redrawn_share lines say how much of the frame the retained frames drew, on average.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

#include <benchmark/benchmark.h>

#include "engine/data/Json.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"
#include "game/services/AdMobHandler.h"
#include "tools/level-solver/LevelPlay.h"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<engine::testing::Harness> harness;
// The fastest round of each, the one least disturbed by other load on the machine.
double g_screenMs = -1, g_fullMs = -1, g_redrawnMs = -1, g_movingMs = -1, g_movingFullMs = -1, g_copyMs = -1;
double g_screenShare = 0, g_movingShare = 0;  // of the fastest rounds
void Keep(double& best, double v) { best = best < 0 ? v : std::min(best, v); }

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Level 1 after its stored shot, the popup's stars all shown.
bool ReachPopup() {
    std::ifstream in(std::filesystem::path(CARROM_SOURCE_DIR) / "tools/level-solver/solutions.json");
    engine::Json sols = engine::Json::parse(in, nullptr, false);
    if (!sols.is_object() || !sols.contains("Level1")) return false;
    // Level selection shows the banner, and it stays over the board.
    Carrom::AdMobHandler::ShowBannerAd();
    levelplay::Shot shot{{sols["Level1"]["drag"][0].get<float>(), sols["Level1"]["drag"][1].get<float>()},
                         sols["Level1"].value("releaseFrame", levelplay::kFirstReleaseFrame)};
    if (levelplay::Play(*harness, 1, shot).stars != 3) return false;
    harness->StepSeconds(5.5f);
    return true;
}

// The level with one moving obstacle, its board loaded and the coin at rest before the shot.
constexpr int kMovingLevel = 18;
bool g_onMovingLevel = false;
void ReachMovingLevel() {
    if (g_onMovingLevel) return;
    g_onMovingLevel = true;
    levelplay::LoadBoard(*harness, kMovingLevel);
    harness->StepSeconds(1.f);
    for (int i = 0; i < 8; ++i) {  // the uploads and bakes of the new screen: one-off work
        harness->Step();
        engine::RenderSystem::Render();
        engine::RenderSystem::EndFrame();
    }
}

// Each frame: one game frame (not timed), then the drawing of it, flushed (the software renderer
// queues its commands until then). `retained` false draws every frame in full; `lost` keeps
// the frame retained but drops its pixels before each frame.
void DrawFrames(benchmark::State& state, bool retained, double& best, double* share, bool lost = false) {
    engine::Renderer* r = engine::RenderSystem::Get();
    r->SetRetained(retained);
    SDL_Surface* shown = SDL_CreateRGBSurfaceWithFormat(0, r->Width(), r->Height(), 32, SDL_PIXELFORMAT_RGB888);
    // One frame to start from, as a device has drawn the frame before.
    harness->Step();
    engine::RenderSystem::Render();
    engine::RenderSystem::EndFrame();
    r->CopyChangesTo(shown, true);
    double total = 0, pixels = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        harness->Step();
        if (lost) r->Invalidate();
        state.ResumeTiming();
        auto t0 = Clock::now();
        engine::RenderSystem::Render();
        engine::RenderSystem::EndFrame();
        SDL_RenderFlush(r->Raw());
        if (retained) r->CopyChangesTo(shown);
        total += Ms(t0, Clock::now());
        pixels += double(r->LastDraw().pixels);
        ++frames;
    }
    r->SetRetained(true);
    SDL_FreeSurface(shown);
    if (!frames) return;
    double ms = total / double(frames);
    if (share && (best < 0 || ms < best)) *share = pixels / double(frames) / (double(r->Width()) * r->Height());
    Keep(best, ms);
}

void BM_BusiestScreen(benchmark::State& state) {
    DrawFrames(state, true, g_screenMs, &g_screenShare);
    if (const char* out = std::getenv("CARROM_BENCH_FRAME")) engine::RenderSystem::SaveFrame(out);
}
void BM_BusiestScreenFull(benchmark::State& state) { DrawFrames(state, false, g_fullMs, nullptr); }
void BM_BusiestScreenRedrawn(benchmark::State& state) { DrawFrames(state, true, g_redrawnMs, nullptr, true); }
void BM_MovingObstacle(benchmark::State& state) {
    ReachMovingLevel();
    DrawFrames(state, true, g_movingMs, &g_movingShare);
    if (const char* out = std::getenv("CARROM_BENCH_MOVING_FRAME")) engine::RenderSystem::SaveFrame(out);
}
void BM_MovingObstacleFull(benchmark::State& state) {
    ReachMovingLevel();
    DrawFrames(state, false, g_movingFullMs, nullptr);
}

// One opaque texture the size of the screen, copied over the whole frame.
void BM_FullScreenCopy(benchmark::State& state) {
    engine::Renderer* r = engine::RenderSystem::Get();
    SDL_Renderer* sdl = r->Raw();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 90, 60, 40));
    SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl, pixels);
    SDL_FreeSurface(pixels);
    if (!tex) {
        state.SkipWithError("no texture");
        return;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        SDL_RenderCopy(sdl, tex, nullptr, nullptr);
        SDL_RenderFlush(sdl);
        total += Ms(t0, Clock::now());
        ++frames;
    }
    SDL_DestroyTexture(tex);
    r->Invalidate();  // the frame now holds the copy, not the game's last frame
    if (frames) Keep(g_copyMs, total / double(frames));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::testing::HarnessOptions o;
    o.scene = "HomeScene";
    o.width = 1080;
    o.height = 1920;
    o.realServices = true; // the house banner is drawn
    harness = std::make_unique<engine::testing::Harness>(o);
    if (!harness->ok() || !levelplay::EnterTrickShot(*harness) || !ReachPopup()) {
        std::fprintf(stderr, "the level did not reach its result popup\n");
        return 1;
    }
    // The first frames make the renderer, the uploads and the rasters: one-off work.
    for (int i = 0; i < 8; ++i) {
        harness->Step();
        engine::RenderSystem::Render();
        engine::RenderSystem::EndFrame();
    }
    // Alternated, so a change in the machine's load falls on all.
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark("BusiestScreen1080x1920", BM_BusiestScreen)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BusiestScreenFull1080x1920", BM_BusiestScreenFull)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BusiestScreenRedrawn1080x1920", BM_BusiestScreenRedrawn)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("FullScreenCopy1080x1920", BM_FullScreenCopy)->Unit(benchmark::kMillisecond);
    }
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark("MovingObstacle1080x1920", BM_MovingObstacle)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("MovingObstacleFull1080x1920", BM_MovingObstacleFull)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("FullScreenCopy1080x1920", BM_FullScreenCopy)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    harness.reset();
    if (g_screenMs < 0 || g_fullMs < 0 || g_redrawnMs < 0 || g_movingMs < 0 || g_movingFullMs < 0 || g_copyMs <= 0) return 1;
    std::printf("BENCH busiest_screen_1080x1920_ms %.3f ms\n", g_screenMs);
    std::printf("BENCH busiest_screen_full_1080x1920_ms %.2f ms\n", g_fullMs);
    std::printf("BENCH busiest_screen_redrawn_1080x1920_ms %.2f ms\n", g_redrawnMs);
    std::printf("BENCH moving_obstacle_1080x1920_ms %.3f ms\n", g_movingMs);
    std::printf("BENCH moving_obstacle_full_1080x1920_ms %.2f ms\n", g_movingFullMs);
    std::printf("BENCH fullscreen_copy_1080x1920_ms %.3f ms\n", g_copyMs);
    std::printf("BENCH busiest_screen_redrawn_share %.4f x\n", g_screenShare);
    std::printf("BENCH moving_obstacle_redrawn_share %.4f x\n", g_movingShare);
    std::printf("BENCH render_vs_fullscreen_copy %.2f x\n", g_screenMs / g_copyMs);
    std::printf("BENCH render_full_vs_fullscreen_copy %.2f x\n", g_fullMs / g_copyMs);
    std::printf("BENCH render_redrawn_vs_fullscreen_copy %.2f x\n", g_redrawnMs / g_copyMs);
    std::printf("BENCH render_moving_vs_fullscreen_copy %.2f x\n", g_movingMs / g_copyMs);
    std::printf("BENCH render_moving_full_vs_fullscreen_copy %.2f x\n", g_movingFullMs / g_copyMs);
    return 0;
}
