// Time from process start to the first frame drawn: runs the built game headless for one frame
// (build/<preset>/carrom beside this program's folder) several times and reports the median
// time until the game marks its first drawn frame. Prints "BENCH first_frame_ms <median> ms".
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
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

fs::path g_game;
fs::path g_dataDir;
std::vector<double> g_runsMs;

// The start scene when the game has one, else the demo scene.
std::vector<std::string> GameArgs() {
    std::vector<std::string> a = {g_game.string(), "--headless", "--frames", "1", "--quiet", "--data-dir", g_dataDir.string()};
    if (!fs::exists(fs::path(CARROM_SOURCE_DIR) / "assets/Scenes/HomeScene.json")) {
        a.push_back("--scene");
        a.push_back("Demo");
    }
    return a;
}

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
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

void BM_FirstFrame(benchmark::State& state) {
    if (!fs::exists(g_game)) {
        state.SkipWithError(("no game binary at " + g_game.string()).c_str());
        return;
    }
    auto args = GameArgs();
    RunOnce(args); // warms the file cache and creates the data folder
    for (auto _ : state) {
        double ms = RunOnce(args);
        if (ms < 0) {
            state.SkipWithError("the game failed to start");
            return;
        }
        g_runsMs.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(BM_FirstFrame)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    g_game = fs::absolute(fs::path(argv[0])).parent_path().parent_path() / "carrom";
    g_dataDir = fs::temp_directory_path() / ("carrom-first-frame-" + std::to_string(getpid()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(g_dataDir, ec);
    if (g_runsMs.empty()) return 1;
    std::sort(g_runsMs.begin(), g_runsMs.end());
    std::printf("BENCH first_frame_ms %.1f ms\n", g_runsMs[g_runsMs.size() / 2]);
    return 0;
}
