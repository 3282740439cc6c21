// The cost of the physics bridge: a board of 20 dynamic circles in four walls, stepped through
// the engine's frame (object model phases + Physics2D, no rendering) and, with identical bodies,
// through bare Box2D. Prints the engine frame's time, both frame rates and their ratio.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

constexpr float kDt = 1.f / 60.f;
constexpr int kBodies = 20;
constexpr float kHalf = 5.f;     // board half size (world units)
constexpr float kWall = 0.3f;    // wall thickness
constexpr float kRadius = 0.3f;

// Lossless bounces and no drag keep the pieces moving, so neither side measures sleeping bodies.
struct Piece {
    b2Vec2 at, velocity;
};
Piece PieceAt(int i) {
    const int col = i % 5, row = i / 5;
    const float x = -3.f + 1.5f * static_cast<float>(col), y = -3.f + 2.f * static_cast<float>(row);
    const float vx = static_cast<float>((i * 37) % 11) - 5.f, vy = static_cast<float>((i * 53) % 13) - 6.f;
    return {{x, y}, {vx * 2.f, vy * 2.f}};
}
struct WallSpec {
    b2Vec2 at, size;
};
const WallSpec kWalls[4] = {{{0, kHalf + kWall / 2}, {2 * kHalf + 2 * kWall, kWall}},
                            {{0, -kHalf - kWall / 2}, {2 * kHalf + 2 * kWall, kWall}},
                            {{kHalf + kWall / 2, 0}, {kWall, 2 * kHalf}},
                            {{-kHalf - kWall / 2, 0}, {kWall, 2 * kHalf}}};

void EngineFrame() {
    Time::Advance(kDt);
    World::RunStarts();
    World::RunFixedUpdate();
    Physics2D::Simulate(kDt);
    World::RunUpdate();
    World::RunRoutines();
    World::RunInvokes();
    World::RunLateUpdate();
    World::ApplyDestroys();
}

void BM_EngineFrame(benchmark::State& state) {
    World::Reset();
    Physics2D::Reset();
    Time::Reset();
    for (const WallSpec& w : kWalls) {
        GameObject* g = GameObject::Create("wall");
        g->transform().SetPosition({w.at.x, w.at.y, 0});
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize({w.size.x, w.size.y});
        box->SetMaterial({0, 1});
    }
    for (int i = 0; i < kBodies; ++i) {
        Piece p = PieceAt(i);
        GameObject* g = GameObject::Create("piece");
        g->transform().SetPosition({p.at.x, p.at.y, 0});
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetAngularDrag(0);
        auto* c = g->AddComponent<CircleCollider2D>();
        c->SetRadius(kRadius);
        c->SetMaterial({0, 1});
        rb->SetVelocity({p.velocity.x, p.velocity.y});
    }
    EngineFrame(); // starts
    for (auto _ : state) EngineFrame();
    World::Reset();
    Physics2D::Reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_Box2DStep(benchmark::State& state) {
    b2World world({0, 0});
    for (const WallSpec& w : kWalls) {
        b2BodyDef def;
        def.position = w.at;
        b2Body* b = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(w.size.x / 2, w.size.y / 2);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0;
        fd.restitution = 1;
        b->CreateFixture(&fd);
    }
    for (int i = 0; i < kBodies; ++i) {
        Piece p = PieceAt(i);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = p.at;
        def.linearVelocity = p.velocity;
        b2Body* b = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1;
        fd.friction = 0;
        fd.restitution = 1;
        b->CreateFixture(&fd);
        b2MassData md;
        b->GetMassData(&md);
        md.I *= 1.f / md.mass;
        md.mass = 1;
        b->SetMassData(&md);
    }
    for (auto _ : state) world.Step(kDt, 8, 3);
}
BENCHMARK(BM_Box2DStep)->Unit(benchmark::kMicrosecond)->Repetitions(5);

/// Keeps each benchmark's fastest repetition (microseconds per iteration), the one least
/// disturbed by other load on the machine, while printing as usual.
class Capture : public benchmark::ConsoleReporter {
public:
    // No colour codes, so the BENCH lines after the table start at the line's beginning.
    Capture() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> micros;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) {
                auto [it, fresh] = micros.try_emplace(r.run_name.function_name, r.GetAdjustedRealTime());
                if (!fresh) it->second = std::min(it->second, r.GetAdjustedRealTime());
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
    const double engine = capture.micros["BM_EngineFrame"], bare = capture.micros["BM_Box2DStep"];
    if (engine <= 0 || bare <= 0) return 1;
    std::printf("BENCH engine_frame_20_bodies_fps %.0f fps\n", 1e6 / engine);
    std::printf("BENCH box2d_step_20_bodies_fps %.0f fps\n", 1e6 / bare);
    std::printf("BENCH engine_frame_vs_box2d %.2f x\n", engine / bare);
    std::printf("BENCH engine_frame_20_bodies_ms %.4f ms\n", engine / 1000);
    return 0;
}
