// The computer opponent. ai_sim_shot_us: one shot played to rest on the headless copy of the
// board (mean over the break and shots from positions of real matches); ai_sim_shot_vs_box2d sets
// it against bare Box2D stepping the same 20 bodies, all awake and never slowing, as many steps
// (below 1 because resting pieces sleep in the copy until something touches them). ai_decision_ms_hard: one hard decision on one core,
// mean over positions from the round robin. The round robin plays seeded headless matches (the
// match's own rules, the copy's physics, pieces put back near the centre) between the levels and
// a random player, sides alternating; the search width is scaled down to keep it short, and the
// matches run on a few threads (each on its own copy, so the results do not depend on it).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include "engine/core/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Slider.h"
#include "game/classic/ComputerPlayer.h"
#include "game/classic/MatchRules.h"
#include "game/classic/MatchSetup.h"
#include "game/classic/ShotSimulator.h"
#include "game/classic/striker.h"

namespace {

using engine::Vector2;
using Clock = std::chrono::steady_clock;

Vector2 Rotate(Vector2 v, float rad) {
    const float c = std::cos(rad), s = std::sin(rad);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Table {
    ShotSimulator sim;
    BoardPosition start;
    float bottomY = 0, topY = 0, minX = 0, maxX = 0;
};

/// A headless two-player match: white (bottom) shoots first.
struct Match {
    const Table* t;
    BoardPosition pos;
    classic::Counts off;
    bool black = false;
    bool covered = false;
    int shots = 0;

    TurnView View() const {
        TurnView v;
        v.position = pos;
        v.blackSide = black;
        v.baseY = black ? t->topY : t->bottomY;
        v.minX = t->minX;
        v.maxX = t->maxX;
        v.before = off;
        v.queenCovered = covered;
        return v;
    }
    /// Puts a piece of `kind` back at the free point nearest the centre.
    void PutBack(ShotSimulator::Kind kind) {
        for (size_t i = 0; i < pos.at.size(); ++i) {
            if (pos.on[i] || t->sim.kinds[i] != kind) continue;
            const float r = t->sim.pieceRadius * 2.05f;
            for (float ring = 0; ring < 5; ring += 0.15f) {
                const int n = ring == 0 ? 1 : static_cast<int>(ring * 40);
                for (int k = 0; k < n; ++k) {
                    const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
                    Vector2 p{ring * std::cos(a), ring * std::sin(a)};
                    bool free = true;
                    for (size_t j = 0; j < pos.at.size() && free; ++j) free = !pos.on[j] || Vector2::Distance(pos.at[j], p) >= r;
                    if (free) {
                        pos.at[i] = p;
                        pos.on[i] = true;
                        return;
                    }
                }
            }
            return;
        }
    }
    /// Plays one shot; returns the winner (None while the match goes on).
    classic::Winner Play(Vector2 place, Vector2 pull, bool* pocketedOwn) {
        const auto o = t->sim.Simulate(pos, place, pull, black);
        classic::Shot s;
        s.before = off;
        s.now = {off.white + o.white, off.black + o.black, off.red + o.red};
        s.blackShot = black;
        s.foul = o.foul;
        s.queenCovered = covered;
        s.coinsToPay = 1 + (black ? o.black : o.white);
        const classic::Verdict v = classic::Judge(s);
        if (pocketedOwn) *pocketedOwn = !o.foul && ((black ? o.black : o.white) > 0 || o.red > 0);
        pos = o.after;
        classic::Counts now = s.now;
        using K = ShotSimulator::Kind;
        if (v.queenBack) {
            now.red = std::max(0, now.red - 1);
            PutBack(K::Red);
        }
        const K own = black ? K::Black : K::White, opp = black ? K::White : K::Black;
        for (int i = 0; i < v.ownBack; ++i) {
            int& c = black ? now.black : now.white;
            if (c > 0) {
                --c;
                PutBack(own);
            }
        }
        for (int i = 0; i < v.opponentBack; ++i) {
            int& c = black ? now.white : now.black;
            if (c > 0) {
                --c;
                PutBack(opp);
            }
        }
        if (v.coverQueen) covered = true;
        off = now;
        ++shots;
        const classic::Winner w = classic::Victory(off, black);
        if (!v.turnStays) black = !black;
        return w;
    }
};

Vector2 FreePlace(const Table& t, const BoardPosition& p, float y, float x) {
    for (float d = 0; d <= t.maxX - t.minX; d += 0.05f)
        for (float c : {x - d, x + d})
            if (c >= t.minX && c <= t.maxX && t.sim.PlaceFree(p, {c, y})) return {c, y};
    return {x, y};
}

struct Player {
    ComputerLevel level; // Off = the random player
    std::unique_ptr<ComputerPlayer> ai;
    std::mt19937 rng;
};

struct Tally {
    std::atomic<int> wins{0}, games{0};
    std::atomic<int> turns{0}, pocketing{0}; // of the first player
    std::mutex m;
    std::vector<TurnView> positions; // hard's turns, for the decision timing
};

/// One match between `a` and `b` (a plays white when aWhite); counts a's wins.
void PlayMatch(const Table& t, ComputerLevel a, ComputerLevel b, unsigned seed, bool aWhite, float width, Tally& tally) {
    Player pa{a, a == ComputerLevel::Off ? nullptr : std::make_unique<ComputerPlayer>(a, seed * 2 + 1), std::mt19937(seed * 7 + 3)};
    Player pb{b, b == ComputerLevel::Off ? nullptr : std::make_unique<ComputerPlayer>(b, seed * 2 + 2), std::mt19937(seed * 11 + 5)};
    if (pa.ai) pa.ai->widthScale = width;
    if (pb.ai) pb.ai->widthScale = width;
    Match m{&t, t.start, {}, false, false, 0};
    classic::Winner w = classic::Winner::None;
    while (w == classic::Winner::None && m.shots < 400) {
        const bool aTurn = m.black != aWhite;
        Player& p = aTurn ? pa : pb;
        const TurnView view = m.View();
        Vector2 place, pull;
        if (p.ai) {
            if (aTurn && a == ComputerLevel::Hard && m.shots % 7 == 0) {
                std::lock_guard lock(tally.m);
                if (tally.positions.size() < 40) tally.positions.push_back(view);
            }
            const ComputerShot s = p.ai->Choose(t.sim, view);
            place = {s.place, view.baseY};
            pull = s.pull;
        } else {
            std::uniform_real_distribution<float> u(0, 1);
            place = FreePlace(t, m.pos, view.baseY, t.minX + u(p.rng) * (t.maxX - t.minX));
            const float ang = (m.black ? -1.f : 1.f) * (0.35f + u(p.rng) * 2.44f); // towards the board
            const Vector2 dir{std::cos(ang), std::sin(ang)};
            pull = dir * (0.3f + u(p.rng) * 2.3f);
        }
        bool own = false;
        w = m.Play(place, pull, &own);
        if (aTurn) {
            ++tally.turns;
            tally.pocketing += own;
        }
    }
    bool aWon;
    if (w != classic::Winner::None) aWon = (w == classic::Winner::White) == aWhite;
    else aWon = (aWhite ? m.off.white - m.off.black : m.off.black - m.off.white) > 0; // capped: more coins off
    tally.wins += aWon;
    ++tally.games;
}

void RoundRobin(const Table& t, ComputerLevel a, ComputerLevel b, int matches, float width, Tally& tally) {
    const unsigned threads = std::max(1u, std::min(6u, std::thread::hardware_concurrency()));
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < threads; ++k)
        pool.emplace_back([&] {
            for (int i; (i = next++) < matches;) PlayMatch(t, a, b, 1000u + static_cast<unsigned>(i), i % 2 == 0, width, tally);
        });
    for (auto& th : pool) th.join();
}

/// Bare Box2D: the same bodies stepped as many times, no copy and no rules.
double BareBox2DUs(const Table& t, int steps) {
    b2World world({0, 0});
    for (size_t i = 0; i < t.start.at.size() + 1; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = i == 0 ? b2Vec2(0, t.bottomY) : b2Vec2(t.start.at[i - 1].x, t.start.at[i - 1].y);
        def.bullet = true;
        b2Body* b = world.CreateBody(&def);
        b2CircleShape c;
        c.m_radius = i == 0 ? t.sim.strikerRadius : t.sim.pieceRadius;
        b2FixtureDef fd;
        fd.shape = &c;
        fd.density = 1;
        fd.restitution = 0.9f;
        b->CreateFixture(&fd);
        if (i == 0) b->SetLinearVelocity({0.5f, 20});
    }
    const auto t0 = Clock::now();
    for (int s = 0; s < steps; ++s) world.Step(1.f / 60.f, 8, 3);
    return Ms(Clock::now() - t0) * 1000;
}

} // namespace

int main() {
    spdlog::set_level(spdlog::level::warn);
    Table t;
    {
        engine::testing::HarnessOptions o;
        o.scene = "HomeScene";
        engine::testing::Harness h(o);
        h.Step();
        MatchSetup::Current().noOfPlayers = 2;
        engine::SceneManager::LoadScene("Gameplay");
        h.Step(3);
        striker* m = striker::instance();
        if (!m) return 1;
        t.sim = ShotSimulator::FromBoard(*m);
        t.start = ShotSimulator::PositionOf(*m);
        t.bottomY = m->SidePlace().y;
        t.topY = m->topYValue->transform().position().y;
        t.minX = m->SideSlider()->minValue();
        t.maxX = m->SideSlider()->maxValue();
    }

    // One shot to rest: the break, and shots of the random player from later positions.
    {
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> u(0, 1);
        std::vector<std::pair<BoardPosition, std::pair<Vector2, Vector2>>> shots;
        Match m{&t, t.start, {}, false, false, 0};
        for (int i = 0; i < 60; ++i) {
            const float y = m.black ? t.topY : t.bottomY;
            const Vector2 place = FreePlace(t, m.pos, y, t.minX + u(rng) * (t.maxX - t.minX));
            const Vector2 aim = Vector2{0, 0} - place;
            const Vector2 pull = Rotate(aim.normalized(), (u(rng) - 0.5f) * 1.2f) * (0.6f + u(rng) * 2.f);
            shots.push_back({m.pos, {place, pull}});
            if (m.Play(place, pull, nullptr) != classic::Winner::None) break;
        }
        long steps = 0;
        const auto t0 = Clock::now();
        int runs = 0;
        for (int rep = 0; rep < 5; ++rep)
            for (auto& [pos, shot] : shots) {
                steps += t.sim.Simulate(pos, shot.first, shot.second).steps;
                ++runs;
            }
        const double us = Ms(Clock::now() - t0) * 1000 / runs;
        const int meanSteps = static_cast<int>(steps / runs);
        const double bare = BareBox2DUs(t, meanSteps * 20) / 20;
        std::printf("BENCH ai_sim_shot_us %.0f us\n", us);
        std::printf("BENCH ai_sim_shot_steps %d steps\n", meanSteps);
        std::printf("BENCH ai_sim_shot_vs_box2d %.2f x\n", us / bare);
    }

    const float width = 0.3f;
    const int matches = 100;
    Tally hm, me, er;
    const auto r0 = Clock::now();
    RoundRobin(t, ComputerLevel::Hard, ComputerLevel::Medium, matches, width, hm);
    RoundRobin(t, ComputerLevel::Medium, ComputerLevel::Easy, matches, width, me);
    RoundRobin(t, ComputerLevel::Easy, ComputerLevel::Off, matches, width, er);
    const double robin = Ms(Clock::now() - r0);

    // One hard decision at full width, one core.
    double decision = 0;
    int tried = 0;
    {
        ComputerPlayer hard(ComputerLevel::Hard, 9);
        const auto t0 = Clock::now();
        for (const TurnView& v : hm.positions) tried += hard.Choose(t.sim, v).tried;
        decision = Ms(Clock::now() - t0) / std::max<size_t>(1, hm.positions.size());
    }
    std::printf("BENCH ai_decision_ms_hard %.1f ms\n", decision);
    std::printf("BENCH ai_decision_candidates_hard %.0f shots\n", static_cast<double>(tried) / std::max<size_t>(1, hm.positions.size()));
    auto rate = [](const Tally& x) { return static_cast<double>(x.wins) / std::max(1, x.games.load()); };
    std::printf("BENCH ai_winrate_hard_vs_medium %.2f share\n", rate(hm));
    std::printf("BENCH ai_winrate_medium_vs_easy %.2f share\n", rate(me));
    std::printf("BENCH ai_winrate_easy_vs_random %.2f share\n", rate(er));
    std::printf("BENCH ai_pocket_rate_hard %.2f share\n", static_cast<double>(hm.pocketing) / std::max(1, hm.turns.load()));
    std::printf("BENCH ai_pocket_rate_medium %.2f share\n", static_cast<double>(me.pocketing) / std::max(1, me.turns.load()));
    std::printf("BENCH ai_pocket_rate_easy %.2f share\n", static_cast<double>(er.pocketing) / std::max(1, er.turns.load()));
    std::printf("BENCH ai_round_robin_s %.1f s\n", robin / 1000);
    return 0;
}
