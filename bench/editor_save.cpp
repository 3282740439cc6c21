// Saving a board in the level editor when its store already holds 50 levels (the shipped table):
// building the level text, splicing it into the store, re-reading the store and flushing the
// stored settings to disk. The floor is one parse of the same store, which every save needs at
// least to check what it wrote.
// Prints BENCH editor_save_ms, editor_append_ms and editor_store_parse_floor_ms.
#include <chrono>
#include <cstdio>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/data/Assets.h"
#include "engine/data/Json.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/editor/LevelCreate.h"
#include "game/editor/LevelStore.h"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<engine::testing::Harness> harness;
std::string store;
double saveMs = 0, appendMs = 0, parseMs = 0;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void BM_SaveReplace(benchmark::State& state) {
    Carrom::LevelCreate* lc = Carrom::LevelCreate::LC();
    double total = 0;
    long n = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        lc->Save(); // the board on screen is Level25: it replaces that member
        engine::Prefs::Save();
        total += Ms(t0, Clock::now());
        ++n;
    }
    saveMs = total / static_cast<double>(n);
}

void BM_SaveAppend(benchmark::State& state) {
    Carrom::LevelCreate* lc = Carrom::LevelCreate::LC();
    double total = 0;
    long n = 0;
    for (auto _ : state) {
        engine::Prefs::SetString("JSON_STRING", store);
        engine::Prefs::SetInt("LEVEL_NO", 51);
        lc->sLevelNo = 0;
        auto t0 = Clock::now();
        lc->Save();
        engine::Prefs::Save();
        total += Ms(t0, Clock::now());
        ++n;
    }
    appendMs = total / static_cast<double>(n);
}

void BM_ParseFloor(benchmark::State& state) {
    double total = 0;
    long n = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto t = Carrom::LevelStore::Parse(store);
        benchmark::DoNotOptimize(t);
        total += Ms(t0, Clock::now());
        ++n;
    }
    parseMs = total / static_cast<double>(n);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    engine::testing::HarnessOptions o;
    o.scene = "LevelEditor";
    harness = std::make_unique<engine::testing::Harness>(o);
    if (!harness->ok()) return 1;
    harness->Step(2);
    auto text = engine::Assets::LoadText("JSONText/carrom_json");
    auto table = text ? engine::ParseObject(*text) : std::nullopt;
    Carrom::LevelCreate* lc = Carrom::LevelCreate::LC();
    if (!table || !lc) return 1;
    store = engine::WriteCompact(*table);
    engine::Prefs::SetString("JSON_STRING", store);
    lc->levelNo = "25";
    lc->GO();
    harness->Step();
    benchmark::RegisterBenchmark("editor_save_replace", BM_SaveReplace);
    benchmark::RegisterBenchmark("editor_save_append", BM_SaveAppend);
    benchmark::RegisterBenchmark("editor_store_parse", BM_ParseFloor);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("BENCH editor_save_ms %.3f ms\n", saveMs);
    std::printf("BENCH editor_append_ms %.3f ms\n", appendMs);
    std::printf("BENCH editor_store_parse_floor_ms %.3f ms\n", parseMs);
    std::printf("BENCH editor_save_vs_parse_ratio %.2f x\n", parseMs > 0 ? saveMs / parseMs : 0);
    harness.reset();
    return 0;
}
