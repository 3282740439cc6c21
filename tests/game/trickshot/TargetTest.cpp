// Hoops keep the target's rings off until the striker has passed them all, the pass count starts
// over with every level, the target sounds at 0.7, and the optional sweep of a moving target.
#include "BoardFixture.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Animator.h"
#include "game/trickshot/Target.h"

namespace boardtest {

namespace {
// Target at world (0, 3); two hoops on the left, out of every path.
engine::Json HoopLevel(int hoops) {
    engine::Json l = BasicLevel({3, -6, 0}, {-4, -3, 0}, {0, 2, 0});
    for (int i = 0; i < hoops; ++i) l["Object" + std::to_string(4 + i)] = Element("Hoop", {-4, -1.f + 3.f * i, 0});
    return l;
}
} // namespace

class TargetTest : public BoardTest {
protected:
    /// Moves the striker into the hoop's gate and out again: one trigger entry.
    void PassHoop(int index) {
        engine::GameObject* hoop = Find("Hoop");
        int i = 0;
        for (const auto& o : engine::World::objects())
            if (!o->destroyed() && o->name() == "Hoop" && i++ == index) hoop = o.get();
        Vector3 away = Find("Striker")->transform().position();
        Find("Striker")->transform().SetPosition(hoop->transform().position());
        h->Step();
        Find("Striker")->transform().SetPosition(away);
        h->Step();
    }
    /// Rests the coin on the inner ring after a shot that moved it; returns whether it scored.
    bool CoinScoresOnTheInnerRing() {
        Find("Coin")->transform().SetPosition({0, 3, 0});
        Carrom::GameManager::striker = true;
        h->Step();
        return coin() && coin()->goal;
    }
};

TEST_F(TargetTest, RingsCountOnlyOnceTheStrikerHasPassedEveryHoop) {
    Open(Table(HoopLevel(2)));
    h->StepSeconds(0.25f); // the target gathers the hoops 0.2 s after start
    auto* inner = Find("Target/innerHit")->GetComponent<engine::CircleCollider2D>();
    EXPECT_FALSE(inner->enabled()) << "off while hoops remain";
    PassHoop(0);
    EXPECT_EQ(Carrom::Hoop::hoopCount, 1);
    Carrom::Striker* before = striker();
    EXPECT_FALSE(CoinScoresOnTheInnerRing());
    h->Step();
    EXPECT_NE(striker(), before) << "a miss: the level reloads";

    // The reload starts the count again; passing one hoop twice opens the rings.
    EXPECT_EQ(Carrom::Hoop::hoopCount, 0);
    h->StepSeconds(0.25f);
    PassHoop(1);
    PassHoop(1);
    EXPECT_TRUE(Find("Target/innerHit")->GetComponent<engine::CircleCollider2D>()->enabled());
    EXPECT_TRUE(CoinScoresOnTheInnerRing());
}

TEST_F(TargetTest, CoinPassingAHoopCountsNothingAndALevelWithoutHoopsKeepsItsRings) {
    Open(Table(HoopLevel(1)));
    h->StepSeconds(0.25f);
    Find("Coin")->transform().SetPosition(Find("Hoop")->transform().position());
    h->Step(2);
    EXPECT_EQ(Carrom::Hoop::hoopCount, 0);

    Open(Table(HoopLevel(0)));
    h->StepSeconds(0.25f);
    EXPECT_TRUE(Find("Target/innerHit")->GetComponent<engine::CircleCollider2D>()->enabled());
    EXPECT_TRUE(CoinScoresOnTheInnerRing());
}

TEST_F(TargetTest, TargetSoundsAtSevenTenthsAndNotWithEffectsOff) {
    for (const char* sfx : {"On", "Off"}) {
        engine::Prefs::SetString("SfxPref", sfx);
        Open(Table(HoopLevel(0)));
        ASSERT_TRUE(CoinScoresOnTheInnerRing());
        int rings = 0;
        for (const auto& p : engine::Audio::Log())
            if (p.clip == "target_ring") {
                ++rings;
                EXPECT_FLOAT_EQ(p.volume, 0.7f);
            }
        EXPECT_EQ(rings, std::string(sfx) == "On" ? 1 : 0) << sfx;
        EXPECT_EQ(Find("Target/innerHit")->GetComponent<engine::Animator>()->currentState(), "anim0");
    }
}

TEST_F(TargetTest, MovingTargetSweepsBetweenItsBounds) {
    Open(Table(HoopLevel(0)));
    auto* target = Find("Target")->GetComponent<Carrom::Target>();
    ASSERT_FALSE(target->move) << "the shipped template keeps still";
    target->move = true;
    float lo = 0, hi = 0, last = Find("Target")->transform().position().x;
    for (int f = 0; f < 800; ++f) {
        h->Step();
        float x = Find("Target")->transform().position().x;
        EXPECT_NEAR(std::abs(x - last), 0.03f, 1e-4f) << "a steady step";
        lo = std::min(lo, x), hi = std::max(hi, x), last = x;
    }
    EXPECT_NEAR(hi, 4.5f, 0.05f);
    EXPECT_NEAR(lo, -4.5f, 0.05f);
    EXPECT_FLOAT_EQ(Find("Target")->transform().position().y, 3.f);
}

} // namespace boardtest
