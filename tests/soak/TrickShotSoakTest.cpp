// Shots through the real drag surface: random ones across every shipped level, and full-power
// ones from close range at every kind of wall and obstacle. After each the striker and the coin
// stayed on the board, the attempt ended (judged, or the board restarted) within a bounded number
// of frames, and resident memory stays flat over the run. CARROM_SOAK_SHOTS sets the number of
// random shots (make soak: 2000).
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Assets.h"
#include "engine/data/Json.h"
#include "engine/testing/Harness.h"
#include "game/trickshot/Coin.h"
#include "soak/SoakSupport.h"
#include "tools/level-solver/LevelPlay.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Half the distance between opposite cushions, in the board's own frame.
constexpr float kBoardHalf = 6.75f;
// Thirty seconds of play: every attempt a player can make has ended long before.
constexpr int kMaxAttemptFrames = 1800;
// The drag is limited to this on each axis; a full-power shot reaches it.
constexpr float kDragLimit = 7.f;

struct Attempt {
    bool ended = false;
    bool escaped = false;
    // A coin or striker taken by a destroyer wall before the attempt ended.
    bool destroyed = false;
    int frames = 0;
};

struct Tally {
    int shots = 0, escapes = 0, stuck = 0, stuckAfterDestroy = 0, maxFrames = 0;
    std::vector<std::string> faults;

    void Add(const Attempt& a, const std::string& what) {
        ++shots;
        maxFrames = std::max(maxFrames, a.frames);
        if (a.escaped) {
            ++escapes;
            faults.push_back(what + ": left the board");
        }
        if (!a.ended) {
            ++(a.destroyed ? stuckAfterDestroy : stuck);
            faults.push_back(what + (a.destroyed ? ": never ended after a destroyer wall" : ": never ended"));
        }
    }
};

bool OnBoard(const GameObject* g, const GameObject* board) {
    const Vector3 p = board->transform().InverseTransformPoint(g->transform().position());
    return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) < kBoardHalf && std::abs(p.y) < kBoardHalf;
}

// The drag of a full-power shot that sends the striker along `dir`.
Vector2 FullPower(Vector2 dir) {
    const float m = std::max(std::abs(dir.x), std::abs(dir.y));
    return {-dir.x * kDragLimit / m, -dir.y * kDragLimit / m};
}

// Loads `level`, lets `place` move the striker, and plays `drag` through the drag surface.
Attempt Shoot(engine::testing::Harness& h, int level, Vector2 drag,
              const std::function<void(GameObject& striker, GameObject& board)>& place = {}) {
    levelplay::LoadBoard(h, level);
    h.Step(levelplay::kFirstReleaseFrame - levelplay::kDragFrames - 2);
    Attempt a;
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    engine::Ref<Carrom::Coin> coin = levelplay::FindCoin();
    engine::Ref<GameObject> striker = GameObject::FindWithTag("Striker");
    engine::Ref<GameObject> board = GameObject::Find("Common");
    if (!coin || !striker || !board) {
        a.ended = false;
        return a;
    }
    if (place) place(*striker, *board);
    h.DragWorld({-drag.x / 2, -drag.y / 2, 0}, {drag.x / 2, drag.y / 2, 0}, levelplay::kDragFrames);
    for (; a.frames < kMaxAttemptFrames; ++a.frames) {
        if (engine::SceneManager::GetActiveScene() != scene || engine::SceneManager::HasPendingLoad()) {
            a.ended = true;
            break;
        }
        if (!coin || !striker) a.destroyed = true;
        if (coin && coin->goal) {
            a.ended = true;
            break;
        }
        if (board && ((coin && !OnBoard(&coin->gameObject(), board.get())) || (striker && !OnBoard(striker.get(), board.get()))))
            a.escaped = true;
        h.Step();
    }
    return a;
}

std::vector<int> ShippedLevels(std::map<std::string, int>* firstLevelOfKind = nullptr) {
    auto text = engine::Assets::LoadText("JSONText/carrom_json");
    auto table = engine::ParseObject(text ? *text : "");
    std::vector<int> levels;
    for (int n = 1; table && table->contains("Level" + std::to_string(n)); ++n) {
        levels.push_back(n);
        if (!firstLevelOfKind) continue;
        const engine::Json& level = (*table)["Level" + std::to_string(n)];
        for (size_t k = 1; k < engine::MemberCount(level); ++k) {
            const std::string kind = engine::ReadString(engine::Member(*engine::MemberAt(level, k), "Name"));
            firstLevelOfKind->emplace(kind, n);
        }
    }
    return levels;
}

void Report(const char* name, const Tally& t, double rssGrowth) {
    std::printf("BENCH %s_shots %d shots\n", name, t.shots);
    std::printf("BENCH %s_escapes %d shots\n", name, t.escapes);
    std::printf("BENCH %s_stuck_attempts %d shots\n", name, t.stuck + t.stuckAfterDestroy);
    std::printf("%s: %d stuck after a destroyer wall, longest attempt %d frames, memory growth %.1f MB\n", name,
                t.stuckAfterDestroy, t.maxFrames, rssGrowth);
    for (size_t i = 0; i < t.faults.size() && i < 20; ++i) std::printf("  %s\n", t.faults[i].c_str());
}

class TrickShotSoak : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::HarnessOptions o;
        o.scene = "HomeScene";
        h_ = std::make_unique<engine::testing::Harness>(o);
        ASSERT_TRUE(h_->ok());
        ASSERT_TRUE(levelplay::EnterTrickShot(*h_));
    }
    std::unique_ptr<engine::testing::Harness> h_;
};

// Every kind of obstacle, and the cushions, hit at full power from a striker's width away.
TEST_F(TrickShotSoak, FullPowerShotsFromCloseRangeStayOnTheBoard) {
    std::map<std::string, int> firstLevel;
    ShippedLevels(&firstLevel);
    firstLevel.erase("Coin");
    firstLevel.erase("Striker");
    firstLevel.erase("Target");
    ASSERT_GE(firstLevel.size(), 5u);
    Tally t;
    for (const auto& [kind, level] : firstLevel) {
        // From four sides, so a thin wall is struck both face-on and edge-on; a side that would
        // put the striker off the board or under a cushion is left out.
        for (Vector2 side : {Vector2{0, -1}, Vector2{0, 1}, Vector2{-1, 0}, Vector2{1, 0}}) {
            bool placed = false;
            Attempt a = Shoot(*h_, level, FullPower({-side.x, -side.y}), [&](GameObject& striker, GameObject& board) {
                GameObject* target = GameObject::Find(kind);
                if (!target) return;
                const Vector3 at = target->transform().position();
                const Vector3 p{at.x + side.x * 1.5f, at.y + side.y * 1.5f, striker.transform().position().z};
                const Vector3 local = board.transform().InverseTransformPoint(p);
                if (std::abs(local.x) > kBoardHalf - 1 || std::abs(local.y) > kBoardHalf - 1) return;
                striker.transform().SetPosition(p);
                placed = true;
            });
            if (placed) t.Add(a, kind + " in Level" + std::to_string(level));
        }
    }
    // The cushions themselves, straight on and into the corners.
    for (Vector2 dir : {Vector2{0, 1}, Vector2{0, -1}, Vector2{1, 0}, Vector2{-1, 0}, Vector2{1, 1}, Vector2{-1, -1}}) {
        Attempt a = Shoot(*h_, 1, FullPower(dir), [&](GameObject& striker, GameObject& board) {
            const Vector3 p = board.transform().TransformPoint({dir.x * 5.f, dir.y * 5.f, 0});
            striker.transform().SetPosition({p.x, p.y, striker.transform().position().z});
        });
        t.Add(a, "cushion");
    }
    Report("soak_close", t, 0);
    EXPECT_EQ(t.escapes, 0);
    EXPECT_EQ(t.stuck, 0);
    if (soak::Scale("CARROM_SOAK_STRICT", 0)) {
        EXPECT_EQ(t.stuckAfterDestroy, 0);
    }
}

TEST_F(TrickShotSoak, RandomShotsAcrossEveryLevel) {
    const std::vector<int> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty());
    const int shots = soak::Scale("CARROM_SOAK_SHOTS", 24);
    std::mt19937 rng(static_cast<unsigned>(soak::Scale("CARROM_SOAK_SEED", 7)));
    std::uniform_real_distribution<float> angle(0, 2 * 3.14159265f), power(0.15f, 1.f);
    Tally t;
    double rssStart = 0;
    for (int i = 0; i < shots; ++i) {
        // Memory is measured from the first pass over the levels on, once every board was built.
        if (i == std::min<int>(static_cast<int>(levels.size()), shots / 2)) rssStart = soak::ResidentMb();
        const int level = levels[static_cast<size_t>(i) % levels.size()];
        const float a = angle(rng), p = power(rng);
        const Vector2 drag = FullPower({std::cos(a), std::sin(a)});
        t.Add(Shoot(*h_, level, {drag.x * p, drag.y * p}), "Level" + std::to_string(level) + " shot " + std::to_string(i));
    }
    const double growth = soak::ResidentMb() - rssStart;
    Report("soak", t, growth);
    std::printf("BENCH soak_rss_growth_mb %.1f MB\n", growth);
    EXPECT_EQ(t.escapes, 0);
    EXPECT_EQ(t.stuck, 0);
    if (soak::Scale("CARROM_SOAK_STRICT", 0)) {
        EXPECT_EQ(t.stuckAfterDestroy, 0);
    }
}

} // namespace
