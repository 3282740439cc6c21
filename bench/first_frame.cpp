// Time from process start to the first frame drawn, against a floor: runs the built game headless
// for one frame (build/<preset>/carrom beside this program's folder) with a fresh data folder and
// with a warm one, alternated with the bare SDL program bench/sdl_floor at the same size, and
// reports the medians and the ratios. The files are in the page cache for every run.
// Prints first_frame_ms (warm), first_frame_fresh_ms, sdl_floor_first_frame_ms, the ratios and the
// peak memory of a fresh start at 1080 x 1920. The goal figure is against sdl_floor (SDL with the
// mixer, image and font libraries the game uses); the same starts are also set against
// sdl_core_floor (SDL alone, run in the same rounds), the floor of any SDL game.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path g_game, g_floor, g_coreFloor;
fs::path g_dataDir;  // kept between runs: the warm start
fs::path g_scratch;  // parent of the fresh data folders
std::vector<double> g_warmMs, g_freshMs, g_floorMs, g_coreFloorMs;
int g_fresh = 0;
double g_lastPeakMb = 0;  // peak resident memory of the last run
double g_phonePeakMb = 0;
double g_phoneSecondPeakMb = 0;

// The start scene when the game has one, else the demo scene.
std::vector<std::string> GameArgs(const fs::path& dataDir) {
    std::vector<std::string> a = {g_game.string(), "--headless", "--frames", "1", "--quiet", "--data-dir", dataDir.string()};
    if (!fs::exists(fs::path(CARROM_SOURCE_DIR) / "assets/Scenes/HomeScene.json")) {
        a.push_back("--scene");
        a.push_back("Demo");
    }
    return a;
}

// The floor draws at the game's default window size.
std::vector<std::string> FloorArgs(const fs::path& floor) { return {floor.string(), "540", "960"}; }

// Time from spawning the game to its first drawn frame (the game writes a mark on stdout when
// CARROM_FIRST_FRAME_MARK is set), in ms; negative when the game failed. Shutdown is not counted.
double RunOnce(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& s : args) argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    setenv("CARROM_FIRST_FRAME_MARK", "1", 1);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    double ms = -1;
    std::string seen;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) {
        seen.append(buf, static_cast<size_t>(n));
        if (ms < 0 && seen.find("first-frame") != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    close(fds[0]);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    g_lastPeakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One round: the floor, the game with a new data folder, the game with the kept one; alternated
// so a change in the machine's load falls on all three alike. 21 rounds: the medians of a shared
// machine settle within a few percent.
void BM_FirstFrame(benchmark::State& state) {
    if (!fs::exists(g_game) || !fs::exists(g_floor) || !fs::exists(g_coreFloor)) {
        state.SkipWithError(("no game or floor binary beside " + g_game.parent_path().string()).c_str());
        return;
    }
    RunOnce(FloorArgs(g_floor));
    RunOnce(FloorArgs(g_coreFloor));
    RunOnce(GameArgs(g_dataDir)); // warms the file cache and fills the kept data folder
    for (auto _ : state) {
        double floor = RunOnce(FloorArgs(g_floor));
        double coreFloor = RunOnce(FloorArgs(g_coreFloor));
        fs::path fresh = g_scratch / ("fresh-" + std::to_string(g_fresh++));
        double freshMs = RunOnce(GameArgs(fresh));
        double warm = RunOnce(GameArgs(g_dataDir));
        std::error_code ec;
        fs::remove_all(fresh, ec);
        if (floor < 0 || coreFloor < 0 || freshMs < 0 || warm < 0) {
            state.SkipWithError("the game or the floor failed to start");
            return;
        }
        g_floorMs.push_back(floor);
        g_coreFloorMs.push_back(coreFloor);
        g_freshMs.push_back(freshMs);
        g_warmMs.push_back(warm);
        state.SetIterationTime(warm / 1000);
    }
    // Memory: a fresh start at a phone's full size.
    auto phone = GameArgs(g_scratch / "phone");
    phone.insert(phone.begin() + 1, {"--size", "1080x1920"});
    if (RunOnce(phone) >= 0) g_phonePeakMb = g_lastPeakMb;
    // The same start kept on for a second (60 frames): the home screen behind the first-launch
    // notice has faded in and every picture of it is drawn, so each has been uploaded.
    auto second = GameArgs(g_scratch / "phone-second");
    second.insert(second.begin() + 1, {"--size", "1080x1920"});
    second[std::find(second.begin(), second.end(), "--frames") - second.begin() + 1] = "60";
    if (RunOnce(second) >= 0) g_phoneSecondPeakMb = g_lastPeakMb;
}
BENCHMARK(BM_FirstFrame)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const fs::path dir = fs::absolute(fs::path(argv[0])).parent_path();
    g_game = dir.parent_path() / "carrom";
    g_floor = dir / "sdl_floor";
    g_coreFloor = dir / "sdl_core_floor";
    g_scratch = fs::temp_directory_path() / ("carrom-first-frame-" + std::to_string(getpid()));
    g_dataDir = g_scratch / "warm";
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(g_scratch, ec);
    if (g_warmMs.empty()) return 1;
    const double warm = Median(g_warmMs), fresh = Median(g_freshMs), floor = Median(g_floorMs);
    std::printf("BENCH first_frame_ms %.1f ms\n", warm);
    std::printf("BENCH first_frame_fresh_ms %.1f ms\n", fresh);
    std::printf("BENCH sdl_floor_first_frame_ms %.1f ms\n", floor);
    std::printf("BENCH first_frame_warm_vs_sdl_floor %.2f x\n", warm / floor);
    std::printf("BENCH first_frame_fresh_vs_sdl_floor %.2f x\n", fresh / floor);
    if (g_phonePeakMb > 0) std::printf("BENCH rss_start_1080x1920_mb %.1f MB\n", g_phonePeakMb);
    if (g_phoneSecondPeakMb > 0) std::printf("BENCH rss_start_1080x1920_60_frames_mb %.1f MB\n", g_phoneSecondPeakMb);
    // The goal figure: the worse of the two starts.
    std::printf("BENCH first_frame_vs_sdl_floor %.2f x\n", std::max(warm, fresh) / floor);
    const double core = Median(g_coreFloorMs);
    std::printf("BENCH sdl_core_floor_first_frame_ms %.1f ms\n", core);
    std::printf("BENCH first_frame_vs_sdl_core_floor %.2f x\n", std::max(warm, fresh) / core);
    return 0;
}
