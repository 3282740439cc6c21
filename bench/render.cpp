// Time to draw one frame headless at 1080 x 1920 in software straight through the Renderer (no
// scene): ~60 sprites (SVG and PNG, rotated and tinted), panels and texts. The demo scene's
// figure is demo_render.cpp's; this one isolates the drawing layer. The coins turn and the
// counter changes every frame.
// Prints "BENCH render_draw_calls_1080x1920_ms <mean> ms": every frame drawn in full; and
// "BENCH render_draw_calls_retained_1080x1920_ms": the same frames drawn as headless frames are,
// only where they changed (here most of the frame).
#include "engine/data/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteCache.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace engine;

namespace {

double g_meanMs = 0, g_retainedMs = 0;

struct Scene {
    Sprite coin, edge, quads, panel;
    TextLayout title, body, score;
    TextStyle scoreStyle;
    int frame = 0;

    Scene() {
        Assets::SetRoot(std::filesystem::path(CARROM_SOURCE_DIR) / "assets");
        SpriteCache::SetRoot(std::filesystem::path(CARROM_SOURCE_DIR) / "tests/engine/render/fixtures");
        coin = Sprite::Load("coin");
        edge = Sprite::Load("edge");
        quads = Sprite::Load("quadrants");
        panel = Sprite::Load("panel");
        TextStyle t;
        t.size = 96;
        t.alignment = TextAnchor::MiddleCenter;
        title.Layout("<b>Trick Shots</b>", t, {1000, 140});
        TextStyle b;
        b.size = 44;
        b.color = {0.1f, 0.1f, 0.1f};
        body.Layout("Shoot the striker into the coin and send it to the <color=#D02020>centre ring</color>. "
                    "Read the <link=\"rules\">rules</link> for more.",
                    b, {860, 300});
        scoreStyle.size = 60;
        scoreStyle.alignment = TextAnchor::MiddleRight;
    }

    void Draw(Renderer& r) {
        ++frame;
        r.BeginFrame(Color::FromBytes(30, 40, 70));
        r.DrawSliced(panel, {40, 60, 1000, 180}, Color::White(), 2);
        r.DrawText(title, {40, 80});
        for (int i = 0; i < 30; ++i) {
            float x = 90 + float(i % 6) * 180, y = 420 + float(i / 6) * 190;
            r.DrawSprite(coin, {x, y}, {110, 110}, float(i * 12 + frame), Color::White());
        }
        for (int i = 0; i < 20; ++i) {
            float x = 90 + float(i % 10) * 100, y = 1400 + float(i / 10) * 110;
            r.DrawSprite(quads, {x, y}, {80, 80}, float(i * 9), Color(1, 0.8f, 0.6f, 0.85f), false, false, {0.5f, 0.5f});
        }
        for (int i = 0; i < 10; ++i)
            r.DrawSprite(edge, {100 + float(i) * 96, 1640}, {64, 64});
        r.DrawSliced(panel, {80, 1700, 920, 180}, Color(1, 1, 1, 0.9f), 2);
        r.DrawText(body, {110, 1710});
        // A counter that changes every frame is laid out again each frame.
        score.Layout(std::to_string(1000 + frame), scoreStyle, {300, 80});
        r.DrawText(score, {740, 270});
        r.DrawLine({40, 380}, {1040, 380}, 4, Color::White());
        r.FillCircle({540, 1300}, 60, {1, 0.5f, 0, 0.8f});
        r.Present();
    }
};

void DrawFrames(benchmark::State& state, bool retained, double& meanMs) {
    Renderer renderer;
    if (!renderer.Init(1080, 1920, true, "bench")) {
        state.SkipWithError("no renderer");
        return;
    }
    renderer.SetRetained(retained);
    Scene scene;
    scene.Draw(renderer);  // rasters and glyph atlases are made on the first frame
    double totalMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        scene.Draw(renderer);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    meanMs = frames ? totalMs / double(frames) : 0;
    if (const char* out = std::getenv("CARROM_BENCH_FRAME")) renderer.SaveFramePNG(out);
}
void BM_RenderFrame1080x1920(benchmark::State& state) { DrawFrames(state, false, g_meanMs); }
void BM_RenderFrameRetained1080x1920(benchmark::State& state) { DrawFrames(state, true, g_retainedMs); }
BENCHMARK(BM_RenderFrame1080x1920)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameRetained1080x1920)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("BENCH render_draw_calls_1080x1920_ms %.2f ms\n", g_meanMs);
    std::printf("BENCH render_draw_calls_retained_1080x1920_ms %.2f ms\n", g_retainedMs);
    return 0;
}
