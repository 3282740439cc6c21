// The busiest screen drawn in software at 1080 x 1920 against the floor of drawing at all: a
// trick-shot level after its stored three-star shot, with the result popup, its stars and the
// banner, drawn frame after frame as the game goes on; and, in the same renderer, one opaque
// full-screen texture copy per frame. Prints both times and their ratio
// (render_vs_fullscreen_copy).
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
double g_screenMs = -1, g_copyMs = -1;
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

// Each frame: one game frame (not timed), then the drawing of it, flushed (the software renderer
// queues its commands until then).
void BM_BusiestScreen(benchmark::State& state) {
    engine::Renderer* r = engine::RenderSystem::Get();
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        harness->Step();
        state.ResumeTiming();
        auto t0 = Clock::now();
        engine::RenderSystem::Render();
        SDL_RenderFlush(r->Raw());
        total += Ms(t0, Clock::now());
        ++frames;
    }
    if (frames) Keep(g_screenMs, total / double(frames));
    if (const char* out = std::getenv("CARROM_BENCH_FRAME")) engine::RenderSystem::SaveFrame(out);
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
    }
    // Alternated, so a change in the machine's load falls on both.
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark("BusiestScreen1080x1920", BM_BusiestScreen)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("FullScreenCopy1080x1920", BM_FullScreenCopy)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    harness.reset();
    if (g_screenMs < 0 || g_copyMs <= 0) return 1;
    std::printf("BENCH busiest_screen_1080x1920_ms %.2f ms\n", g_screenMs);
    std::printf("BENCH fullscreen_copy_1080x1920_ms %.3f ms\n", g_copyMs);
    std::printf("BENCH render_vs_fullscreen_copy %.2f x\n", g_screenMs / g_copyMs);
    return 0;
}
