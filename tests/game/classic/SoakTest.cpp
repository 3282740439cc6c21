// Whole matches with random shots through the real input path (a random slider place, a random
// aim at a piece, random strengths, some pulls too short to shoot), on both boards. After every
// frame all 19 pieces are accounted for, counters stay in range and every shown piece is on the
// surface; every shot is judged exactly once and handed over within a cap; the turn and the
// returns agree with a model of the rule table written here from the table itself; matches end.
//
// `make test` plays a few seeded matches; CARROM_SOAK_MATCHES=N plays N per board (`make soak`).
#include <cstdlib>
#include <random>

#include "ClassicFixture.h"

namespace classictest {

namespace {

/// The rule table again, as a player would read it: who keeps the turn and what goes back.
struct Model {
    int white = 0, black = 0, red = 0;
    bool covered = false;
    bool black_turn = false;

    struct Out {
        bool stays;
        int white, black, red;
        bool covered;
    };
    Out Apply(const classic::Counts& before, const classic::Counts& now, bool foul) const {
        const bool b = black_turn;
        int own = b ? now.black : now.white, opp = b ? now.white : now.black;
        const int ownWas = b ? before.black : before.white, oppWas = b ? before.white : before.black;
        int queen = now.red;
        bool cov = covered;
        bool stays;
        auto backOwn = [&](int n) { own -= std::min(n, own); };
        auto backOpp = [&](int n) { opp -= std::min(n, opp); };
        const int pay = 1 + (own - ownWas);
        const bool pending = before.red == 1 && !covered;
        if (foul) {
            stays = false;
            if (!cov && queen == 1) queen = 0;
            backOwn(pay);
            if (opp == 9 && !cov) backOpp(1);
        } else if (own == ownWas && opp == oppWas && now.red == before.red) {
            stays = false;
            if (pending) queen = 0;
        } else if (own != ownWas && now.red != before.red) {
            stays = true;
            cov = cov || queen == 1;
        } else if (pending) {
            stays = true;
            cov = true;
        } else if (own == 9 && !cov) {
            stays = false;
            if (queen == 1) queen = 0;
            backOwn(pay);
            if (opp == 9) backOpp(1);
        } else if (opp == oppWas) {
            stays = true;
        } else {
            stays = own != ownWas || now.red != before.red;
            if (opp == 9) {
                stays = false;
                if (!cov && queen == 1) queen = 0;
                backOpp(1);
                backOwn(1);
            }
        }
        return {stays, b ? opp : own, b ? own : opp, queen, cov};
    }
};

int Hidden(striker* m, const char* tag) {
    int n = 0;
    for (auto& p : m->boardPieces) n += p->CompareTag(tag) && !p->activeSelf();
    return n;
}

} // namespace

class Soak : public ClassicTest {
protected:
    void CheckFrame() {
        striker* m = b.match();
        ASSERT_EQ(Hidden(m, "white"), m->white) << "every white coin on the board or counted off";
        ASSERT_EQ(Hidden(m, "black"), m->black);
        ASSERT_EQ(Hidden(m, "red"), m->red);
        ASSERT_GE(m->white, 0);
        ASSERT_LE(m->white, 9);
        ASSERT_GE(m->black, 0);
        ASSERT_LE(m->black, 9);
        ASSERT_GE(m->red, 0);
        ASSERT_LE(m->red, 1);
        for (auto& p : m->boardPieces) {
            if (!p->activeSelf()) continue;
            Vector3 at = p->transform().position();
            ASSERT_LE(std::abs(at.x), 6.5f) << p->name() << " off the surface";
            ASSERT_LE(std::abs(at.y), 6.5f) << p->name() << " off the surface";
        }
    }

    /// Plays one match; returns the number of shots, or -1 when it did not end within the cap.
    int PlayMatch(int players, unsigned seed, int maxShots, const char* computer = "off") {
        MatchSetup::Current().computer = computer;
        MatchSetup::Current().computerSeed = seed;
        Open(players);
        striker* m = b.match();
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(0, 1);
        Model model;
        classic::Shot judged;
        int judgedCount = 0;
        m->onJudged = [&](const classic::Shot& s, const classic::Verdict&) {
            judged = s;
            ++judgedCount;
        };
        int shots = 0;
        while (m->phase() != striker::Phase::Won) {
            if (shots >= maxShots) return -1;
            const classic::Counts before{m->white, m->black, m->red};
            model.white = m->white;
            model.black = m->black;
            model.red = m->red;
            model.covered = m->isKingCovered;
            model.black_turn = m->player;
            const int index = m->index;
            const int judgedBefore = judgedCount;
            if (m->ComputerTurn()) {
                // The computer's turn shoots within its pace (think, slide, aim), never hangs.
                if (!h->StepUntil([m] { return m->phase() == striker::Phase::Moving; }, 60 * 10)) {
                    ADD_FAILURE() << "the computer did not shoot within 10 s";
                    return -1;
                }
            } else {
            engine::Slider* s = m->SideSlider();
            // A random place on the baseline; when it is covered, the next free one along it.
            const float want = s->minValue() + u(rng) * (s->maxValue() - s->minValue());
            b.Slide(want);
            for (int tries = 0; tries < 40 && m->PlacementBlocked(); ++tries)
                b.Slide(s->minValue() + (s->maxValue() - s->minValue()) * static_cast<float>(tries) / 39.f);
            if (m->PlacementBlocked()) {
                ADD_FAILURE() << "no legal place on the baseline";
                return -1;
            }
            // Aim at a random piece on the board, or anywhere now and then.
            Vector3 at = m->transform().position();
            Vector2 dir{-at.x, -at.y};
            std::vector<engine::GameObject*> on;
            for (auto& p : m->boardPieces)
                if (p->activeSelf()) on.push_back(p.get());
            if (!on.empty() && u(rng) < 0.8f) {
                Vector3 t = on[static_cast<size_t>(u(rng) * static_cast<float>(on.size())) % on.size()]->transform().position();
                dir = {t.x - at.x, t.y - at.y};
            }
            const float turn = (u(rng) - 0.5f) * 0.5f;
            dir = {dir.x * std::cos(turn) - dir.y * std::sin(turn), dir.x * std::sin(turn) + dir.y * std::cos(turn)};
            const bool tooShort = u(rng) < 0.1f;
            const float pull = tooShort ? u(rng) * 0.9f * striker::kMinPlanarPull : 0.3f + u(rng) * 2.4f;
            b.Shoot(dir, pull, 3 + static_cast<int>(u(rng) * 5));
            if (m->phase() == striker::Phase::Placing) {
                // Too short: nothing was shot.
                EXPECT_TRUE(tooShort || pull <= striker::kMinPlanarPull + 0.01f) << "a real pull did not shoot";
                EXPECT_EQ(judgedCount, judgedBefore);
                continue;
            }
            }
            ++shots;
            int frames = 0;
            while (m->phase() != striker::Phase::Placing && m->phase() != striker::Phase::Won) {
                h->Step();
                CheckFrame();
                if (::testing::Test::HasFatalFailure()) return -1;
                if (++frames > 60 * 20) {
                    ADD_FAILURE() << "shot " << shots << " was not handed over within 20 s";
                    return -1;
                }
            }
            EXPECT_EQ(judgedCount, judgedBefore + 1) << "judged exactly once";
            Model::Out want2 = model.Apply(before, judged.now, judged.foul);
            EXPECT_EQ(m->white, want2.white) << "shot " << shots;
            EXPECT_EQ(m->black, want2.black) << "shot " << shots;
            EXPECT_EQ(m->red, want2.red) << "shot " << shots;
            EXPECT_EQ(m->isKingCovered, want2.covered) << "shot " << shots;
            if (m->phase() != striker::Phase::Won) {
                const int next = want2.stays ? index : players == 2 ? 1 - index : (index + 1) % 4;
                EXPECT_EQ(m->index, next) << "shot " << shots;
                EXPECT_EQ(m->player, m->index % 2 == 1);
            }
            if (::testing::Test::HasFailure()) return -1;
        }
        return shots;
    }
};

TEST_F(Soak, WholeMatchesOnBothBoards) {
    const char* env = std::getenv("CARROM_SOAK_MATCHES");
    const int matches = env && *env ? std::max(1, std::atoi(env)) : 1;
    for (int players : {2, 4})
        for (int i = 0; i < matches; ++i) {
            const unsigned seed = 1000u * static_cast<unsigned>(players) + static_cast<unsigned>(i);
            SCOPED_TRACE("seed " + std::to_string(seed));
            const int shots = PlayMatch(players, seed, 800);
            EXPECT_GT(shots, 0) << players << " players: the match did not end";
            RecordProperty("shots_" + std::to_string(players) + "p_" + std::to_string(i), shots);
            if (shots < 0) return;
        }
    // Against the computer: a random player and the computer at each strength (easy in every run).
    const char* levels[] = {"easy", "medium", "hard"};
    for (int i = 0; i < (matches > 1 ? 3 * matches : 1); ++i) {
        const unsigned seed = 5000u + static_cast<unsigned>(i);
        const char* level = levels[i % 3];
        SCOPED_TRACE("seed " + std::to_string(seed) + " vs " + level);
        const int shots = PlayMatch(2, seed, 800, level);
        EXPECT_GT(shots, 0) << "the match against the computer did not end";
        RecordProperty("shots_vs_" + std::string(level) + "_" + std::to_string(i), shots);
        if (shots < 0) return;
    }
}

} // namespace classictest
