// Time to draw one frame of the demo scene (sprites from SVG and PNG, sliced walls, a line, a dust
// burst, and the canvases) headless at 1080 x 1920 in software, after 30 frames of play. The
// same frame is drawn again and again, so it is drawn in full each time (a retained frame would
// find nothing changed; busiest_screen.cpp measures that).
// Prints "BENCH render_1080x1920_ms <mean> ms".
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace engine;

namespace {

double g_meanMs = -1;

void BM_DemoFrame1080x1920(benchmark::State& state) {
    testing::HarnessOptions o;
    o.scene = "Demo";
    o.width = 1080;
    o.height = 1920;
    testing::Harness h(o);
    if (!h.ok()) {
        state.SkipWithError("the demo scene did not start");
        return;
    }
    h.Step(30);
    // The first frames make the renderer, the uploads and, once sizes have held for a few
    // frames, the rasters at exactly the drawn sizes: one-off work, not the steady frame.
    for (int i = 0; i < 8; ++i) RenderSystem::Render();
    Renderer* r = RenderSystem::Get();
    if (!r) {
        state.SkipWithError("no renderer");
        return;
    }
    r->SetRetained(false);
    SDL_RenderFlush(r->Raw());
    double totalMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        RenderSystem::Render();
        // The software renderer queues commands; the frame is drawn once they are flushed.
        SDL_RenderFlush(r->Raw());
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    g_meanMs = frames ? totalMs / double(frames) : -1;
    if (const char* out = std::getenv("CARROM_BENCH_FRAME")) RenderSystem::SaveFrame(out);
}
BENCHMARK(BM_DemoFrame1080x1920)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_meanMs >= 0) std::printf("BENCH render_1080x1920_ms %.2f ms\n", g_meanMs);
    return 0;
}
