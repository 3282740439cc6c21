// The shipped trick-shot levels under load: building each level's board scene, one attempt
// with the level's stored three-star shot (build, shot, bodies at rest, judged) against the same
// frames played on a board already built, the engine frame on the busiest level, the game time
// from release to result of the stored shots, and resident memory after playing ten levels.
// Prints BENCH level_build_ms_max, busiest_level_frame_ms, attempt_ms_mean, attempt_frames_ms_mean,
// attempt_vs_frames, settle_s_median, settle_s_max and rss_playing_mb.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/data/Json.h"
#include "engine/testing/Harness.h"
#include "tools/level-solver/LevelPlay.h"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<engine::testing::Harness> harness;
std::map<int, levelplay::Shot> shots;
std::map<int, int> objectCounts;
// Per level: total milliseconds and runs, filled by the benchmarks below.
std::map<int, std::pair<double, int>> buildMs, attemptMs, framesMs;
// Per level: game seconds from the release to the result of the stored shot.
std::map<int, double> settleS;
double busiestFrameMs = 0;
int busiestLevel = 0;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

engine::Json ReadJson(const std::string& rel) {
    std::ifstream in(std::filesystem::path(CARROM_SOURCE_DIR) / rel);
    return engine::Json::parse(in, nullptr, false);
}

void ReadLevels() {
    engine::Json table = ReadJson("assets/JSONText/carrom_json.json");
    engine::Json sols = ReadJson("tools/level-solver/solutions.json");
    if (!table.is_object()) return;
    for (int n = 1; table.contains("Level" + std::to_string(n)); ++n) {
        const std::string key = "Level" + std::to_string(n);
        objectCounts[n] = static_cast<int>(table[key].size());
        levelplay::Shot s;
        if (sols.is_object() && sols.contains(key)) {
            s.drag = {sols[key]["drag"][0].get<float>(), sols[key]["drag"][1].get<float>()};
            s.releaseFrame = sols[key].value("releaseFrame", levelplay::kFirstReleaseFrame);
        }
        shots[n] = s;
    }
}

/// VmRSS of this process in MB (Linux).
double ResidentMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_LevelBuild(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto t0 = Clock::now();
        levelplay::LoadBoard(*harness, n); // the old board goes, the new scene is read
        harness->Step();                   // every object's start: the level is built
        auto& [ms, runs] = buildMs[n];
        ms += Ms(t0, Clock::now());
        ++runs;
    }
}

void BM_Attempt(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto t0 = Clock::now();
        levelplay::Outcome o = levelplay::Play(*harness, n, shots[n]);
        benchmark::DoNotOptimize(o.stars);
        auto& [ms, runs] = attemptMs[n];
        ms += Ms(t0, Clock::now());
        ++runs;
        settleS[n] = o.frames / 60.0;
    }
}

/// The attempt's frames without the build: the board is loaded and its objects started outside
/// the timing, then the same press, drag and release in the same frames, run until the result.
void BM_AttemptFrames(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const levelplay::Shot& s = shots[n];
    for (auto _ : state) {
        state.PauseTiming();
        levelplay::LoadBoard(*harness, n);
        harness->Step();
        state.ResumeTiming();
        auto t0 = Clock::now();
        harness->Step(std::max(0, s.releaseFrame - levelplay::kDragFrames - 2) - 1);
        harness->DragWorld({-s.drag.x / 2, -s.drag.y / 2, 0}, {s.drag.x / 2, s.drag.y / 2, 0}, levelplay::kDragFrames);
        for (int f = 0; f < levelplay::kMaxShotFrames; ++f) {
            Carrom::Coin* coin = levelplay::FindCoin();
            if (!coin || coin->goal) break;
            harness->Step();
        }
        auto& [ms, runs] = framesMs[n];
        ms += Ms(t0, Clock::now());
        ++runs;
    }
}

/// Frames of the busiest level while its stored shot is under way (everything moving).
void BM_BusiestLevelFrame(benchmark::State& state) {
    const int n = busiestLevel;
    double total = 0;
    long frames = 0;
    auto restart = [&] {
        levelplay::Shot s = shots[n];
        levelplay::LoadBoard(*harness, n);
        harness->Step(std::max(0, s.releaseFrame - levelplay::kDragFrames - 2));
        harness->DragWorld({-s.drag.x / 2, -s.drag.y / 2, 0}, {s.drag.x / 2, s.drag.y / 2, 0}, levelplay::kDragFrames);
    };
    restart();
    int inShot = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        harness->Step();
        total += Ms(t0, Clock::now());
        ++frames;
        Carrom::Coin* coin = levelplay::FindCoin();
        if (++inShot > 240 || !coin || coin->goal) {
            state.PauseTiming();
            restart();
            inShot = 0;
            state.ResumeTiming();
        }
    }
    if (frames > 0) busiestFrameMs = total / static_cast<double>(frames);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ReadLevels();
    if (shots.empty()) {
        std::fprintf(stderr, "no levels found\n");
        return 1;
    }
    engine::testing::HarnessOptions o;
    o.scene = "HomeScene";
    harness = std::make_unique<engine::testing::Harness>(o);
    if (!harness->ok() || !levelplay::EnterTrickShot(*harness)) return 1;

    // Memory after a player's run through ten levels, before the timing loops below.
    for (int n = 1; n <= 10 && shots.count(n); ++n) levelplay::Play(*harness, n, shots[n]);
    const double rss = ResidentMb();

    busiestLevel = std::max_element(objectCounts.begin(), objectCounts.end(),
                                    [](auto& a, auto& b) { return a.second < b.second; })->first;
    for (auto& [n, shot] : shots) {
        benchmark::RegisterBenchmark(("LevelBuild/Level" + std::to_string(n)).c_str(), BM_LevelBuild)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Attempt/Level" + std::to_string(n)).c_str(), BM_Attempt)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("AttemptFrames/Level" + std::to_string(n)).c_str(), BM_AttemptFrames)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(("BusiestLevelFrame/Level" + std::to_string(busiestLevel)).c_str(), BM_BusiestLevelFrame)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    double buildMax = 0, attemptSum = 0;
    int slowest = 0;
    for (auto& [n, r] : buildMs) {
        double mean = r.first / std::max(1, r.second);
        if (mean > buildMax) buildMax = mean, slowest = n;
    }
    for (auto& [n, r] : attemptMs) attemptSum += r.first / std::max(1, r.second);
    const double attemptMean = attemptMs.empty() ? 0 : attemptSum / static_cast<double>(attemptMs.size());
    double framesSum = 0;
    for (auto& [n, r] : framesMs) framesSum += r.first / std::max(1, r.second);
    const double framesMean = framesMs.empty() ? 0 : framesSum / static_cast<double>(framesMs.size());
    std::vector<double> settle;
    for (auto& [n, sec] : settleS) settle.push_back(sec);
    std::sort(settle.begin(), settle.end());
    const double settleMedian = settle.empty() ? 0
        : settle.size() % 2 ? settle[settle.size() / 2] : (settle[settle.size() / 2 - 1] + settle[settle.size() / 2]) / 2;
    harness.reset();

    std::printf("slowest build: Level%d; busiest level: Level%d (%d objects)\n", slowest, busiestLevel, objectCounts[busiestLevel]);
    std::printf("BENCH level_build_ms_max %.3f ms\n", buildMax);
    std::printf("BENCH busiest_level_frame_ms %.4f ms\n", busiestFrameMs);
    std::printf("BENCH attempt_ms_mean %.3f ms\n", attemptMean);
    std::printf("BENCH attempt_frames_ms_mean %.3f ms\n", framesMean);
    if (framesMean > 0) std::printf("BENCH attempt_vs_frames %.2f x\n", attemptMean / framesMean);
    std::printf("BENCH settle_s_median %.2f s\n", settleMedian);
    if (!settle.empty()) std::printf("BENCH settle_s_max %.2f s\n", settle.back());
    std::printf("BENCH rss_playing_mb %.1f MB\n", rss);
    return 0;
}
