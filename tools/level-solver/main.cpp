// level-solver: finds for every shipped trick-shot level a shot that earns three stars and
// measures the level's difficulty as the share of random shots earning 0, 1, 2 and 3 stars.
//
// Each level is searched in its own process (up to --jobs at once): random drags over the whole
// ±7 range (and, on levels with moving or rotating obstacles, random release frames over one
// period), then a narrowing local search from the closest misses when no sample scored three,
// then the three-star shots are ranked by how many slightly different shots also score three.
// The best of them is replayed in a fresh process, exactly as the replay test does, and only a
// shot that earns three stars there is written.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "engine/testing/Harness.h"
#include "tools/level-solver/LevelPlay.h"

namespace {

using nlohmann::ordered_json;
using levelplay::Outcome;
using levelplay::Shot;

constexpr float kDragLimit = 7.f;
/// Frames over which moving and rotating obstacles repeat: a slider's round trip (about
/// 2 × 9.1 / 0.05) and a half turn of a bar.
constexpr int kMovingPeriod = 364;
constexpr int kRotatingPeriod = 180;

/// Drags are kept to 0.001 units so the solutions file holds short decimals that read back
/// as exactly the shot that was searched.
float Quantize(float v) { return static_cast<float>(std::round(static_cast<double>(v) * 1000.0) / 1000.0); }
double Written(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

struct LevelInfo {
    int number = 0;
    int period = 1; // release frames worth trying
};

struct Candidate {
    Shot shot;
    int robust = 0; // neighbours that also scored three
};

std::filesystem::path ScratchDir(const std::string& tag) {
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return base / ("level-solver-" + tag + "-" + std::to_string(::getpid()));
}

engine::testing::HarnessOptions Options(const std::filesystem::path& dataDir) {
    engine::testing::HarnessOptions o;
    o.scene = "HomeScene";
    o.dataDir = dataDir;
    return o;
}

/// Levels of the shipped table, with the release-frame range worth searching.
std::map<int, LevelInfo> ReadLevels() {
    std::map<int, LevelInfo> out;
    std::ifstream in(std::filesystem::path(CARROM_SOURCE_DIR) / "assets/JSONText/carrom_json.json");
    nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (!table.is_object()) return out;
    for (auto& [key, level] : table.items()) {
        if (key.rfind("Level", 0) != 0) continue;
        LevelInfo info;
        info.number = std::atoi(key.c_str() + 5);
        for (auto& obj : level) {
            std::string name = obj.value("Name", "");
            if (name == "MovingObstacle") info.period = std::max(info.period, kMovingPeriod);
            if (name == "RotatingObstacle") info.period = std::max(info.period, kRotatingPeriod);
        }
        out[info.number] = info;
    }
    return out;
}

/// How far an attempt was from three stars: the coin's distance from the target's centre, plus
/// a board's width for every hoop the striker left out.
float Miss(const Outcome& o) { return o.distance + 12.f * static_cast<float>(o.hoopsMissed); }

class Searcher {
public:
    Searcher(engine::testing::Harness& h, const LevelInfo& info, unsigned seed) : h_(h), info_(info), rng_(seed) {}

    Outcome Try(const Shot& s) {
        ++attempts_;
        return levelplay::Play(h_, info_.number, s);
    }

    Shot RandomShot() {
        std::uniform_real_distribution<float> d(-kDragLimit, kDragLimit);
        Shot s;
        do {
            s.drag = {Quantize(d(rng_)), Quantize(d(rng_))};
        } while (s.drag.sqrMagnitude() < 1.f);
        s.releaseFrame = levelplay::kFirstReleaseFrame + std::uniform_int_distribution<int>(0, info_.period - 1)(rng_);
        return s;
    }

    Shot Near(const Shot& s, float sigma) {
        std::normal_distribution<float> n(0, sigma);
        Shot t = s;
        t.drag.x = Quantize(std::clamp(s.drag.x + n(rng_), -kDragLimit, kDragLimit));
        t.drag.y = Quantize(std::clamp(s.drag.y + n(rng_), -kDragLimit, kDragLimit));
        if (info_.period > 1) {
            int df = static_cast<int>(std::lround(n(rng_) * 20));
            t.releaseFrame = std::clamp(s.releaseFrame + df, levelplay::kFirstReleaseFrame,
                                        levelplay::kFirstReleaseFrame + info_.period - 1);
        }
        return t;
    }

    /// Shots a little off this one that still score three (the replay must not sit on an edge).
    int Robustness(const Shot& s) {
        int good = 0;
        const float e = 0.04f;
        const engine::Vector2 offsets[] = {{e, 0}, {-e, 0}, {0, e}, {0, -e}, {e, e}, {-e, -e}};
        for (auto o : offsets) {
            Shot t = s;
            t.drag = {Quantize(t.drag.x + o.x), Quantize(t.drag.y + o.y)};
            if (Try(t).stars == 3) ++good;
        }
        if (info_.period > 1) {
            for (int df : {-1, 1}) {
                Shot t = s;
                t.releaseFrame = std::max(levelplay::kFirstReleaseFrame, s.releaseFrame + df);
                if (Try(t).stars == 3) ++good;
            }
        }
        return good;
    }

    ordered_json Run(int samples) {
        int count[4] = {0, 0, 0, 0};
        std::vector<Shot> three;
        std::vector<std::pair<float, Shot>> closest; // by the coin's distance from the target
        for (int i = 0; i < samples; ++i) {
            Shot s = RandomShot();
            Outcome o = Try(s);
            ++count[o.stars];
            if (o.stars == 3) three.push_back(s);
            closest.push_back({Miss(o), s});
        }
        std::sort(closest.begin(), closest.end(), [](auto& a, auto& b) { return a.first < b.first; });
        closest.resize(std::min<size_t>(closest.size(), 8));

        // No sample scored three: narrow in on the closest misses.
        for (size_t seed = 0; three.empty() && seed < closest.size(); ++seed) {
            auto [bestDist, best] = closest[seed];
            float sigma = 0.6f;
            for (int i = 0; i < 300 && three.size() < 3; ++i) {
                Shot s = Near(best, sigma);
                Outcome o = Try(s);
                if (o.stars == 3) three.push_back(s);
                // One success in five keeps the step size (the usual rule for this search).
                if (Miss(o) < bestDist) bestDist = Miss(o), best = s, sigma = std::min(2.f, sigma * 1.3f);
                else sigma = std::max(0.01f, sigma * 0.935f);
            }
        }
        // Round out a few more three-star shots around the first ones for the ranking below.
        for (size_t i = 0; !three.empty() && three.size() < 6 && i < 60; ++i) {
            Shot s = Near(three[i % three.size()], 0.05f);
            if (Try(s).stars == 3) three.push_back(s);
        }

        std::vector<Candidate> ranked;
        for (size_t i = 0; i < three.size() && i < 24; ++i) ranked.push_back({three[i], Robustness(three[i])});
        std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.robust > b.robust; });

        ordered_json r;
        r["level"] = info_.number;
        ordered_json share;
        for (int k = 0; k < 4; ++k)
            share[std::to_string(k)] = std::round(10000.0 * count[k] / std::max(1, samples)) / 10000.0;
        r["share"] = share;
        r["samples"] = samples;
        r["attempts"] = attempts_;
        ordered_json cands = ordered_json::array();
        for (size_t i = 0; i < ranked.size() && i < 6; ++i)
            cands.push_back({{"drag", {Written(ranked[i].shot.drag.x), Written(ranked[i].shot.drag.y)}},
                             {"releaseFrame", ranked[i].shot.releaseFrame},
                             {"robust", ranked[i].robust}});
        r["candidates"] = cands;
        if (!closest.empty() && std::isfinite(closest.front().first)) r["closest"] = closest.front().first;
        return r;
    }

private:
    engine::testing::Harness& h_;
    LevelInfo info_;
    std::mt19937 rng_;
    int attempts_ = 0;
};

/// Searches one level in this (child) process and writes its result to `file`.
int SearchLevel(const LevelInfo& info, int samples, unsigned seed, const std::filesystem::path& file) {
    auto dir = ScratchDir("search" + std::to_string(info.number));
    int rc = 1;
    {
        engine::testing::Harness h(Options(dir));
        if (h.ok() && levelplay::EnterTrickShot(h)) {
            Searcher s(h, info, seed + static_cast<unsigned>(info.number) * 7919u);
            std::ofstream(file) << s.Run(samples).dump();
            rc = 0;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}

/// Replays one shot in this (child) process from a fresh start; returns the stars.
int Replay(int level, const Shot& shot) {
    auto dir = ScratchDir("replay" + std::to_string(level));
    int stars = 0;
    {
        engine::testing::Harness h(Options(dir));
        if (h.ok() && levelplay::EnterTrickShot(h)) stars = levelplay::Play(h, level, shot).stars;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return stars;
}

template <class F>
pid_t Spawn(F&& f) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(f());
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ParseRange(const std::string& text, int& lo, int& hi) {
    auto dash = text.find('-');
    try {
        lo = std::stoi(text.substr(0, dash));
        hi = dash == std::string::npos ? lo : std::stoi(text.substr(dash + 1));
    } catch (const std::exception&) {
        return false;
    }
    return lo >= 1 && hi >= lo;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Finds a three-star shot for every trick-shot level and measures its difficulty"};
    std::string range = "1-50";
    std::string out = std::string(CARROM_SOURCE_DIR) + "/tools/level-solver/solutions.json";
    int samples = 3000;
    int jobs = std::max(1u, std::thread::hardware_concurrency() - 1);
    unsigned seed = 1;
    app.add_option("--levels", range, "Levels to solve, N or A-B");
    app.add_option("--out", out, "Solutions file (levels not solved now keep their entry)");
    app.add_option("--samples", samples, "Random shots per level for the difficulty measure")->check(CLI::Range(1, 1000000));
    app.add_option("--jobs", jobs, "Levels searched at once")->check(CLI::Range(1, 256));
    app.add_option("--seed", seed, "Random seed");
    std::vector<float> tryShot;
    app.add_option("--try", tryShot, "Play one shot (dx dy [releaseFrame]) on the first level of --levels and print the outcome")
        ->expected(2, 3);
    bool saveFrame = false;
    app.add_flag("--frame", saveFrame, "With --try: save the board before the shot as LevelN.png");
    CLI11_PARSE(app, argc, argv);

    int lo = 0, hi = 0;
    if (!ParseRange(range, lo, hi)) {
        std::fprintf(stderr, "--levels: expected N or A-B, got '%s'\n", range.c_str());
        return 2;
    }
    if (!tryShot.empty()) {
        Shot s{{tryShot[0], tryShot[1]}, tryShot.size() > 2 ? static_cast<int>(tryShot[2]) : levelplay::kFirstReleaseFrame};
        auto dir = ScratchDir("try");
        engine::testing::Harness h(Options(dir));
        if (!h.ok() || !levelplay::EnterTrickShot(h)) return 1;
        if (saveFrame) {
            levelplay::LoadBoard(h, lo);
            h.Step(30);
            h.SaveFrame("Level" + std::to_string(lo) + ".png");
        }
        Outcome o = levelplay::Play(h, lo, s);
        std::printf("Level%d: stars %d judged %d stuck %d frames %d coin (%.2f, %.2f) distance %.2f\n", lo, o.stars,
                    o.judged, o.stuck, o.frames, o.coinPos.x, o.coinPos.y, o.distance);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        return 0;
    }
    std::map<int, LevelInfo> levels = ReadLevels();
    if (levels.empty()) {
        std::fprintf(stderr, "no levels in assets/JSONText/carrom_json.json\n");
        return 1;
    }

    auto scratch = ScratchDir("results");
    std::filesystem::create_directories(scratch);
    auto started = std::chrono::steady_clock::now();

    // Search, --jobs levels at a time.
    std::vector<int> todo;
    for (auto& [n, info] : levels)
        if (n >= lo && n <= hi) todo.push_back(n);
    std::map<pid_t, int> running;
    size_t next = 0;
    while (next < todo.size() || !running.empty()) {
        while (next < todo.size() && static_cast<int>(running.size()) < jobs) {
            int n = todo[next++];
            const LevelInfo& info = levels[n];
            auto file = scratch / ("Level" + std::to_string(n) + ".json");
            running[Spawn([&] { return SearchLevel(info, samples, seed, file); })] = n;
        }
        int status = 0;
        pid_t done = ::wait(&status);
        if (done <= 0) break;
        auto it = running.find(done);
        if (it == running.end()) continue;
        std::printf("searched Level%d%s\n", it->second, WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : " (failed)");
        std::fflush(stdout);
        running.erase(it);
    }

    // Keep what an earlier run found for levels outside the range.
    ordered_json previous = ordered_json::object();
    if (std::ifstream in(out); in) {
        previous = ordered_json::parse(in, nullptr, false);
        if (!previous.is_object()) previous = ordered_json::object();
    }

    ordered_json solutions = ordered_json::object();
    int unsolved = 0;
    for (auto& [n, info] : levels) {
        std::string key = "Level" + std::to_string(n);
        if (n < lo || n > hi) {
            if (previous.contains(key)) solutions[key] = previous[key];
            continue;
        }
        ordered_json r = ordered_json::parse(std::ifstream(scratch / (key + ".json")), nullptr, false);
        if (!r.is_object()) {
            std::printf("%s: search failed\n", key.c_str());
            ++unsolved;
            continue;
        }
        ordered_json entry;
        bool found = false;
        for (auto& c : r["candidates"]) {
            Shot s{{c["drag"][0].get<float>(), c["drag"][1].get<float>()}, c["releaseFrame"].get<int>()};
            int stars = WaitFor(Spawn([&] { return Replay(n, s); }));
            if (stars != 3) continue;
            entry["drag"] = {Written(s.drag.x), Written(s.drag.y)};
            entry["releaseFrame"] = s.releaseFrame;
            entry["stars"] = 3;
            found = true;
            break;
        }
        if (!found) {
            ++unsolved;
            std::printf("%s: no three-star shot found (closest miss %.2f units)\n", key.c_str(),
                        r.value("closest", -1.0));
            continue;
        }
        entry["share"] = r["share"];
        entry["samples"] = r["samples"];
        std::printf("%s: drag (%.3f, %.3f) frame %d; share 0/1/2/3 = %.3f %.3f %.3f %.3f\n", key.c_str(),
                    entry["drag"][0].get<double>(), entry["drag"][1].get<double>(), entry["releaseFrame"].get<int>(),
                    r["share"]["0"].get<double>(), r["share"]["1"].get<double>(), r["share"]["2"].get<double>(),
                    r["share"]["3"].get<double>());
        solutions[key] = entry;
    }

    std::ofstream(out) << solutions.dump(1) << "\n";
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("wrote %s (%d unsolved) in %.1f s\n", out.c_str(), unsolved, secs);
    return unsolved == 0 ? 0 : 1;
}
