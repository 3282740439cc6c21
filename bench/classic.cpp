// The classic match under load. classic_frame_vs_box2d: one full frame of the four-player board
// (input, the match's rules and rest test, physics, UI layout; no drawing) with the striker and
// all 19 pieces moving, against bare Box2D stepping the same 20 bodies in the same four bars.
// Both boards are lossless and pocketless so every body keeps moving. classic_match_ms: a whole
// two-player match of random shots through the real input path, on one core.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/classic/MatchSetup.h"
#include "game/classic/striker.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Shared by the benchmarks that play the real game; main resets it before the static objects are
// destroyed.
std::unique_ptr<engine::testing::Harness> harness;

// Builds the harness on first use, so a run that needs only bare Box2D never starts the game.
engine::testing::Harness& H() {
    if (!harness) {
        engine::testing::HarnessOptions o;
        o.scene = "HomeScene";
        harness = std::make_unique<engine::testing::Harness>(o);
        harness->Step();
    }
    return *harness;
}

// The harness must exist before a scene is loaded, and the player count is set before the load so
// the new board can read it. The steps then let the scene come up before callers ask for
// striker::instance().
void OpenBoard(int players) {
    H();
    MatchSetup::Current().noOfPlayers = players;
    engine::SceneManager::LoadScene(players == 4 ? "Gameplay 1" : "Gameplay");
    H().Step(3);
}

// Starting velocities of the 20 bodies, the same on both sides.
Vector2 VelocityOf(int i) {
    // Gives x from -5 to 5 and y from -6 to 6: body 1 gets 37 % 11 - 5 = -1 and 53 % 13 - 6 = -5.
    // None of the indices 0 to 19 yields zero on both axes, so no body starts at rest.
    return {static_cast<float>((i * 37) % 11) - 5.f, static_cast<float>((i * 53) % 13) - 6.f};
}

void BM_ClassicFrame(benchmark::State& state) {
    OpenBoard(4);
    striker* m = striker::instance();
    // A pocketed piece would leave the board and lighten the load being measured.
    for (auto* p : engine::GameObject::FindGameObjectsWithTag("pocket")) p->SetActive(false);
    for (auto& bar : m->bars) bar->GetComponent<engine::Collider2D>()->SetMaterial({0, 1});
    // Shoot, then keep everything moving: the match stays in its moving phase and tests rest
    // every frame.
    Vector3 at = m->dummyStriker->transform().position();
    H().DragWorld(at, {at.x, at.y - 1.f, 0}, 4);
    // The striker goes first, as in BM_Box2DBoard, so that index i means the same starting
    // velocity on both sides.
    std::vector<engine::Rigidbody2D*> bodies{m->rb.get()};
    for (auto& p : m->boardPieces) bodies.push_back(p->GetComponent<engine::Rigidbody2D>());
    for (size_t i = 0; i < bodies.size(); ++i) {
        bodies[i]->SetTableFriction(0);
        bodies[i]->SetLinearDrag(0);
        bodies[i]->GetComponent<engine::Collider2D>()->SetMaterial({0, 1});
        // Replaces whatever speed the shot gave; the drag serves to bring the match into its
        // moving phase.
        bodies[i]->SetVelocity(VelocityOf(static_cast<int>(i)));
    }
    // The timed loop can run far longer than a real shot, so the cap is lifted out of its reach.
    m->shotTimeCap = 1e9f;
    H().Step();
    for (auto _ : state) H().Step();
    // A board at rest would make the frame look too cheap. The error keeps this run out of
    // Capture's results.
    if (m->phase() != striker::Phase::Moving) state.SkipWithError("the board came to rest");
}
BENCHMARK(BM_ClassicFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_Box2DBoard(benchmark::State& state) {
    b2World world({0, 0});
    // Each row is centre x, centre y, half width, half height, as SetAsBox expects. The top bar
    // spans y 6.5 to 8.5, so the free square is 13 units wide.
    const float bars[4][4] = {{0, 7.5f, 8.5f, 1}, {0, -7.5f, 8.5f, 1}, {-7.5f, 0, 1, 8.5f}, {7.5f, 0, 1, 8.5f}};
    for (const auto& w : bars) {
        b2BodyDef def;
        def.position.Set(w[0], w[1]);
        b2Body* b = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(w[2], w[3]);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0;
        fd.restitution = 1;
        b->CreateFixture(&fd);
    }
    // The striker and the break formation's 19 pieces.
    std::vector<b2Vec2> at{{0, -4.44f}, {0, 0}};
    // Centre spacing, just over the piece diameter of 0.59, so neighbours start without
    // overlapping.
    const float d = 0.594f;
    for (int k = 0; k < 6; ++k) {
        // Each of the six turns adds three pieces: one at d, one at 2d, and one at sqrt(3) * d
        // turned 30 degrees, midway between two outer corners. With the centre piece that makes
        // 19. For k = 0 they lie near (0, 0.594), (0, 1.188) and (-0.514, 0.891).
        const float a = (90.f + 60.f * static_cast<float>(k)) * 0.0174533f, c = a + 0.5236f;
        at.push_back({d * std::cos(a), d * std::sin(a)});
        at.push_back({2 * d * std::cos(a), 2 * d * std::sin(a)});
        at.push_back({1.732f * d * std::cos(c), 1.732f * d * std::sin(c)});
    }
    for (size_t i = 0; i < at.size(); ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = at[i];
        def.bullet = true;
        def.fixedRotation = true;
        Vector2 v = VelocityOf(static_cast<int>(i));
        def.linearVelocity.Set(v.x, v.y);
        b2Body* b = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = i == 0 ? 0.39f : 0.295f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1;
        fd.friction = 0;
        fd.restitution = 1;
        b->CreateFixture(&fd);
        // CreateFixture derives the mass from the density, so the override has to come after it.
        // Reading the data first keeps the centre of mass; zero inertia goes with fixedRotation.
        b2MassData md;
        b->GetMassData(&md);
        md.mass = i == 0 ? 0.6f : 0.2f;
        md.I = 0;
        b->SetMassData(&md);
    }
    for (auto _ : state) world.Step(1.f / 60.f, 8, 3);
}
BENCHMARK(BM_Box2DBoard)->Unit(benchmark::kMicrosecond)->Repetitions(5);

/// Presses the side's slider at a value and pulls the placement striker: the player's own path.
void Slide(float value) {
    striker* m = striker::instance();
    engine::Slider* s = m->SideSlider();
    // Turns the value into a fraction of the slider's range, then into a point across the handle's
    // parent area: the middle value gives 0.5 and a tap halfway along. The range must not be
    // empty.
    const float t = (value - s->minValue()) / (s->maxValue() - s->minValue());
    auto* area = s->handleRect()->transform().parent()->gameObject().GetComponent<engine::RectTransform>();
    engine::Rect r = area->GetScreenRect();
    H().Tap({r.x + t * r.width, r.y + r.height / 2});
}

// The seed is local and grows per iteration, so each repetition plays seeds 7, 8 and 9 and the
// repetitions stay comparable. Loading the board is part of the timed work.
void BM_ClassicMatch(benchmark::State& state) {
    unsigned seed = 7;
    int shots = 0, matches = 0;
    long frames = 0;
    for (auto _ : state) {
        OpenBoard(2);
        striker* m = striker::instance();
        std::mt19937 rng(seed++);
        std::uniform_real_distribution<float> u(0, 1);
        int taken = 0;
        // The limit ends a match that random play fails to finish.
        while (m->phase() != striker::Phase::Won && taken < 1000) {
            engine::Slider* s = m->SideSlider();
            Slide(s->minValue() + u(rng) * (s->maxValue() - s->minValue()));
            // If the random spot is blocked, tries 40 evenly spaced values from minimum to maximum
            // and stops at the first free one. If none is free, the shot is still tried from the
            // maximum.
            for (int i = 0; i < 40 && m->PlacementBlocked(); ++i) Slide(s->minValue() + (s->maxValue() - s->minValue()) * static_cast<float>(i) / 39.f);
            Vector3 at = m->transform().position();
            // Aims at the board's centre unless a piece is picked below. Each active piece has a
            // 20% chance in list order, so the first is taken with 0.2 and the second with 0.16.
            Vector2 dir{-at.x, -at.y};
            for (auto& p : m->boardPieces)
                if (p->activeSelf() && u(rng) < 0.2f) {
                    Vector3 t = p->transform().position();
                    dir = {t.x - at.x, t.y - at.y};
                    break;
                }
            dir = dir.normalized();
            const float pull = 0.3f + u(rng) * 2.4f;
            Vector3 d = m->dummyStriker->transform().position();
            // Drags away from the target, since the striker flies opposite to the pull.
            H().DragWorld(d, {d.x - dir.x * pull, d.y - dir.y * pull, 0}, 4);
            // Waits for the next placement or the win, up to the limit of 1200. The count covers
            // this wait, not the steps spent on taps and drags.
            H().StepUntil([m, &frames] { ++frames; return m->phase() == striker::Phase::Placing || m->phase() == striker::Phase::Won; }, 60 * 20);
            ++taken;
        }
        shots += taken;
        ++matches;
    }
    state.counters["shots_per_match"] = static_cast<double>(shots) / std::max(1, matches);
    state.counters["frames_per_match"] = static_cast<double>(frames) / std::max(1, matches);
}
BENCHMARK(BM_ClassicMatch)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// Prints as the console reporter does and also keeps the fastest repetition of each benchmark for
// main.
class Capture : public benchmark::ConsoleReporter {
public:
    Capture() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> micros;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                // The adjusted time is per iteration in the benchmark's own unit. Only
                // milliseconds are converted, so a benchmark registered here must use milliseconds
                // or microseconds.
                const double us = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1000.0 : 1.0);
                // The bare function name, without the iteration and repeat suffixes, is the key
                // main looks up.
                auto [it, fresh] = micros.try_emplace(r.run_name.function_name, us);
                if (!fresh) it->second = std::min(it->second, us);
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::warn);
    benchmark::Initialize(&argc, argv);
    Capture capture;
    benchmark::RunSpecifiedBenchmarks(&capture);
    benchmark::Shutdown();
    harness.reset();
    // A benchmark that was filtered out or failed has no entry; operator[] then yields 0 and the
    // check below ends with an error instead of dividing by it.
    const double frame = capture.micros["BM_ClassicFrame"], bare = capture.micros["BM_Box2DBoard"];
    const double match = capture.micros["BM_ClassicMatch"];
    if (frame <= 0 || bare <= 0 || match <= 0) return 1;
    std::printf("BENCH classic_frame_vs_box2d %.2f x\n", frame / bare);
    std::printf("BENCH classic_frame_us %.1f us\n", frame);
    std::printf("BENCH classic_match_ms %.0f ms\n", match / 1000);
    return 0;
}
