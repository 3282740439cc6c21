// Walls and obstacles as the level builds them: the knock's loudness and the dust burst, which
// hitters count, the moving, rotating, breakable and destroyer kinds, and the portals.
#include "BoardFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Button.h"
#include "game/trickshot/Portal.h"
#include "game/trickshot/Wall.h"

namespace boardtest {

namespace {
/// The usual four objects plus `extra` elements (table coordinates: y is one lower in the world).
engine::Json LevelWith(std::initializer_list<engine::Json> extra, Vector3 strikerAt = {5, -6, 0}, Vector3 coinAt = {-5, -6, 0}) {
    // By default the striker and coin wait in the lower corners and the target sits far to the
    // right, which keeps the middle free for the obstacle under test. Extras are numbered from
    // Object4, after the usual four.
    engine::Json l = BasicLevel(strikerAt, coinAt, {5, 4, 0});
    int k = 4;
    for (const auto& e : extra) l["Object" + std::to_string(k++)] = e;
    return l;
}

// Returns copies, so a test can hold a record after the audio log has been cleared or has grown.
std::vector<engine::PlayRecord> Plays(const std::string& clip) {
    std::vector<engine::PlayRecord> out;
    for (const auto& p : engine::Audio::Log())
        if (p.clip == clip) out.push_back(p);
    return out;
}
} // namespace

class ObstacleTest : public BoardTest {
protected:
    /// Sends a board object at `speed` (world units per second) from `from` along `dir`.
    void Launch(const std::string& what, Vector2 from, Vector2 velocity) {
        // Takes world coordinates, unlike the level tables: an element at table y -1 is met at
        // world y 0. Direction and speed both come from the velocity vector.
        Find(what)->transform().SetPosition({from.x, from.y, 0});
        Body(what)->SetVelocity(velocity);
    }
    engine::ParticleBurst* BurstOf(const std::string& wall) {
        return Find(wall)->GetComponent<Carrom::Wall>() ? FindBurstNear(wall) : nullptr;
    }
    engine::ParticleBurst* FindBurstNear(const std::string&) {
        // Searches the whole world and returns the first burst still playing, whatever wall is
        // named. A test that cares where the burst is has to check its position itself; finished
        // bursts are passed over.
        for (const auto& o : engine::World::objects())
            if (!o->destroyed() && o->name() == "shockwave(Clone)")
                if (auto* b = o->GetComponent<engine::ParticleBurst>(); b && b->isPlaying()) return b;
        return nullptr;
    }
};

TEST_F(ObstacleTest, KnockVolumeStaysBetweenFourTenthsAndOneAndFollowsTheEffectsSetting) {
    Open(Table(LevelWith({Element("Wall", {0, 0, 0}, {3, 1, 1}), Element("DestroyerWall", {0, 3, 0})})));
    auto* wall = Find("Wall")->GetComponent<Carrom::Wall>();
    for (auto [asked, played] : {std::pair{0.1f, 0.4f}, {0.7f, 0.7f}, {3.f, 1.f}}) {
        engine::Audio::ClearLog();
        wall->PlayAudio(asked);
        auto plays = Plays("wall_knock");
        ASSERT_EQ(plays.size(), 1u) << asked;
        EXPECT_FLOAT_EQ(plays[0].volume, played) << asked;
        EXPECT_TRUE(plays[0].oneShot);
    }
    engine::Prefs::SetString("SfxPref", "Off");
    engine::Audio::ClearLog();
    wall->PlayAudio(1);
    EXPECT_TRUE(engine::Audio::Log().empty());
    // The setting goes back to On before the destroyer wall is tried. Otherwise the silence could
    // come from the setting and would say nothing about the missing audio source.
    engine::Prefs::SetString("SfxPref", "On");
    Find("DestroyerWall")->GetComponent<Carrom::Wall>()->PlayAudio(1); // it has no audio source
    EXPECT_TRUE(engine::Audio::Log().empty());
}

TEST_F(ObstacleTest, AtRestTestComparesTheSpeedWithEachObjectsThreshold) {
    Open(Table(LevelWith({})));
    auto* coinBody = Body("Coin");
    auto* strikerBody = Body("Striker");
    struct Case {
        Carrom::GameManager* who;
        engine::Rigidbody2D* body;
        float speed;
        bool atRest;
    };
    // Each pair brackets a threshold and shows that the limit itself counts as rest: 0.2 is at
    // rest and 0.21 is not for the coin, 0.5 and 0.51 likewise for the striker.
    for (const Case& c : {Case{coin(), coinBody, 0.2f, true}, Case{coin(), coinBody, 0.21f, false},
                          Case{striker(), strikerBody, 0.5f, true}, Case{striker(), strikerBody, 0.51f, false}}) {
        c.body->SetVelocity({0, c.speed});
        EXPECT_EQ(c.who->CheckRigidBodySlowingDown(*c.body), c.atRest) << c.speed;
    }
}

TEST_F(ObstacleTest, WallKnocksAsLoudAsTheHitterAndBurstsAtTheContact) {
    Open(Table(LevelWith({Element("Wall", {0, -1, 0}, {3, 1, 1})})));
    // The wall spans x -1.5..1.5 at world y 0; the coin comes up at squared speed 100.
    Launch("Coin", {0, -0.8f}, {0, 10});
    ASSERT_TRUE(h->StepUntil([] { return !Plays("wall_knock").empty(); }, 30));
    auto knock = Plays("wall_knock").front();
    // At speed 10 the squared speed is 100, and 100 × 0.005 = 0.5. That lies inside the 0.4 to 1
    // limits, so the volume shows the formula and not the clamp.
    EXPECT_NEAR(knock.volume, 0.5f, 0.03f) << "squared speed × 0.005, a frame's drag below 100";
    engine::ParticleBurst* burst = FindBurstNear("Wall");
    ASSERT_NE(burst, nullptr);
    EXPECT_NEAR(burst->transform().position().x, 0.f, 0.05f);
    EXPECT_NEAR(burst->transform().position().y, -0.15f, 0.1f) << "at the wall's lower face";
    EXPECT_GT(Body("Coin")->velocity().y, -10.f);
    EXPECT_LT(Body("Coin")->velocity().y, 0.f) << "it bounced";

    // An untagged body is ignored.
    OpenLevel(1);
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->transform().SetPosition({0, -0.8f, 0});
    ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    ball->AddComponent<engine::Rigidbody2D>()->SetVelocity({0, 10});
    // Ten steps at 10 units per second would carry the ball about 1.7 units, more than enough to
    // reach the wall from y -0.8. The silence therefore means that the hit was ignored, not that
    // it never happened.
    h->Step(10);
    EXPECT_TRUE(Plays("wall_knock").empty());
    EXPECT_EQ(FindBurstNear("Wall"), nullptr);
}

TEST_F(ObstacleTest, NothingTunnelsThroughAWallAtFullPower) {
    // A thin plank across the striker's path, and a full straight pull.
    Open(Table(LevelWith({Element("Wall", {0, -3, 0}, {6, 1, 1})}, {0, -6, 0})));
    Pull(Find("Striker")->transform().position(), {0, -7});
    float highest = -100;
    // The highest point is tracked on every frame because the final position proves little: a
    // striker could pass the plank, bounce off the far side of the board and end up below it
    // again.
    for (int f = 0; f < 240; ++f) {
        h->Step();
        if (!Find("Striker")) break;
        highest = std::max(highest, Find("Striker")->transform().position().y);
    }
    EXPECT_LT(highest, -2.f) << "the striker stays below the plank at world y -2";
}

TEST_F(ObstacleTest, MovingObstacleSwingsBetweenItsBoundsAlongXOrYForRot180) {
    struct Case {
        Vector3 pos; // table coordinates
        float rot;
        bool vertical;
        float firstStep;
    };
    // The cases cover a start in the middle, a start at x 6 beyond the bound, which must step
    // inwards first, a rotation of 180 that swings along y, and 179.5, which is close to 180 but
    // still swings along x.
    for (const Case& c : {Case{{0, -1, 0}, 0, false, 0.05f}, Case{{6, -1, 0}, 0, false, -0.05f},
                          Case{{1, -1, 0}, 180, true, 0.05f}, Case{{0, 2, 0}, 179.5f, false, 0.05f}}) {
        Open(Table(LevelWith({Element("MovingObstacle", c.pos, {1, 1, 1}, c.rot)})));
        engine::GameObject* ob = Find("MovingObstacle");
        Vector3 start{c.pos.x, c.pos.y + 1, 0};
        Vector3 p = ob->transform().position();
        // The first step is taken as the level starts.
        float moved = c.vertical ? p.y - start.y : p.x - start.x;
        EXPECT_NEAR(moved, c.firstStep, 1e-4f) << c.rot;
        float lo = 100, hi = -100;
        // At 0.05 units per step, 600 steps cover 30 units. Even the obstacle that starts at 6
        // needs only 10.5 to reach the lower bound and 9 more to reach the upper one, so both
        // turns are seen.
        for (int f = 0; f < 600; ++f) {
            h->Step();
            p = ob->transform().position();
            float v = c.vertical ? p.y : p.x;
            lo = std::min(lo, v), hi = std::max(hi, v);
            EXPECT_FLOAT_EQ(c.vertical ? p.x : p.y, c.vertical ? start.x : start.y);
        }
        // It turns only once past a bound, so it overshoots by at most one step.
        float start1 = c.vertical ? start.y : start.x;
        // One step past the bound of 4.5 is 4.55, and the last 0.0001 allows for float rounding.
        // The upper limit also admits the starting place, since the obstacle placed at 6 begins
        // outside the bounds.
        EXPECT_GE(lo, -4.5501f) << c.rot;
        EXPECT_LE(lo, -4.5f) << c.rot;
        EXPECT_GE(hi, 4.5f) << c.rot;
        EXPECT_LE(hi, std::max(4.5501f, start1)) << c.rot;
    }
}

TEST_F(ObstacleTest, RotatingObstacleTurnsOneDegreePerFrame) {
    Open(Table(LevelWith({Element("RotatingObstacle", {0, -1, 0}, {1, 1, 1}, 30)})));
    engine::GameObject* ob = Find("RotatingObstacle");
    // The angle is read after loading rather than taken from the table's 30, so a turn made while
    // the level starts doesn't upset the count. The expected value is normalised because the sum
    // may pass the end of the degree range.
    float r0 = ob->transform().rotation();
    h->Step(60);
    EXPECT_NEAR(ob->transform().rotation(), engine::math::NormalizeDegrees(r0 + 60), 1e-3f);
}

TEST_F(ObstacleTest, BreakableBouncesTheCoinAndShattersUnderTheStriker) {
    Open(Table(LevelWith({Element("BreakableObstacle", {0, -1, 0})})));
    engine::GameObject* block = Find("BreakableObstacle");
    Launch("Coin", {0, -1.2f}, {0, 8});
    // Half a second is enough for the coin to hit and turn back. A negative y velocity shows that
    // it really touched the block, so the intact collider and missing break sound are the result
    // of a hit.
    h->Step(30);
    EXPECT_LT(Body("Coin")->velocity().y, 0.f) << "the coin bounced off";
    EXPECT_TRUE(block->GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_TRUE(Plays("obstacle_break").empty());
    EXPECT_EQ(FindBurstNear("BreakableObstacle"), nullptr);

    OpenLevel(1); // before the moved coin comes to rest off the target and the level reloads
    block = Find("BreakableObstacle");
    Launch("Striker", {0, -1.3f}, {0, 8});
    // The collider goes off at the break, while the object itself stays for another second so the
    // animation can play. The later checks bracket its removal at 0.9 and 1.1 seconds, looking it
    // up by name each time instead of using the old pointer.
    ASSERT_TRUE(h->StepUntil([&] { return !block->GetComponent<engine::BoxCollider2D>()->enabled(); }, 30));
    EXPECT_EQ(block->GetComponent<engine::Animator>()->currentState(), "anim0");
    ASSERT_EQ(Plays("obstacle_break").size(), 1u);
    EXPECT_FLOAT_EQ(Plays("obstacle_break")[0].volume, 1.f);
    EXPECT_NE(FindBurstNear("BreakableObstacle"), nullptr);
    h->StepSeconds(0.9f);
    EXPECT_NE(Find("BreakableObstacle"), nullptr);
    h->StepSeconds(0.2f);
    EXPECT_EQ(Find("BreakableObstacle"), nullptr) << "gone a second after the break";
}

TEST_F(ObstacleTest, LosingAPieceToADestroyerWallEndsTheAttemptAsAMiss) {
    struct Case {
        const char* what;
        Vector2 from, velocity;
    };
    // The coin lost, and the striker lost before it touched the coin: both restart the level.
    for (const Case& c : {Case{"Coin", {0, -0.8f}, {0, 6}}, Case{"Striker", {1, 0.9f}, {0, -6}}}) {
        // The wall lies at world y 0 and is four units wide. The coin comes at it from below and
        // the striker from above, on separate columns.
        Open(Table(LevelWith({Element("DestroyerWall", {0, -1, 0}, {4, 1, 1})})));
        // A Ref turns empty when its object is destroyed, so it can be tested after the reload,
        // where a plain pointer could not.
        engine::Ref<engine::GameObject> board = Find("DestroyerWall"); // gone once the board reloads
        Launch(c.what, c.from, c.velocity);
        h->Step(5);
        EXPECT_EQ(Find(c.what), nullptr) << c.what;
        EXPECT_EQ(Plays("wall_knock").size(), 0u) << "no knock";
        EXPECT_EQ(Plays("Foul").size(), 1u) << c.what << ": the loss is heard";
        EXPECT_TRUE(board) << c.what << ": a short pause first";
        // Waiting for the old wall to go is not enough, because the new pieces must be there too.
        // Without them the level would be gone but not playable.
        ASSERT_TRUE(h->StepUntil([&] { return !board && striker() && coin(); }, 60)) << c.what << ": stuck";
        EXPECT_EQ(Carrom::GameManager::levelNumber, 1);
    }
}

TEST_F(ObstacleTest, AStrikerLostAfterMovingTheCoinLeavesTheCoinToDecide) {
    Open(Table(LevelWith({Element("DestroyerWall", {0, -1, 0}, {4, 1, 1})})));
    engine::Ref<engine::GameObject> board = Find("DestroyerWall");
    // The coin gets moving far from the target and from the wall. Two steps are enough for the
    // game to note that it has moved, which the assertion on the shared flag confirms before the
    // striker is sacrificed.
    Launch("Coin", {-5, -5}, {2, 0});
    h->Step(2);
    ASSERT_TRUE(Carrom::GameManager::striker);
    Launch("Striker", {1, 0.9f}, {0, -6});
    h->Step(5);
    EXPECT_EQ(Find("Striker"), nullptr);
    // A second is as long as the whole wait for a restart in the test above, so a restart caused
    // by the striker's loss would have happened by now.
    h->StepSeconds(1);
    EXPECT_NE(coin(), nullptr) << "no restart while the coin is still in play";
    EXPECT_FALSE(coin() && coin()->goal);
    // Off the target it comes to rest and misses as usual.
    EXPECT_TRUE(h->StepUntil([&] { return !board; }, 600));
}

TEST_F(ObstacleTest, AJudgedCoinKnockedIntoADestroyerWallKeepsItsResultPopup) {
    // The coin rests on the target next to a destroyer wall; the striker then knocks it in.
    Open(Table([] {
        // The target at table y 2 is at world y 3, and the destroyer wall at 3.6 is at 4.6. The
        // coin can rest on the target without touching the wall and still be driven into it within
        // a few steps.
        engine::Json l = BasicLevel({5, -6, 0}, {-5, -6, 0}, {0, 2, 0});
        l["Object4"] = Element("DestroyerWall", {0, 3.6f, 0}, {4, 1, 1});
        return l;
    }()));
    Find("Coin")->transform().SetPosition({0, 3, 0});
    // The coin has to move for one step and then rest, because a coin that never moved is not
    // judged. Its place is restored before the second step so that it stops on the target's
    // centre.
    Body("Coin")->SetVelocity({0.5f, 0});
    h->Step();
    Body("Coin")->SetVelocity({0, 0});
    Find("Coin")->transform().SetPosition({0, 3, 0});
    h->Step();
    ASSERT_TRUE(coin() && coin()->goal);
    Launch("Coin", {0, 3.6f}, {0, 8});
    h->Step(5);
    // The popup is a child of the coin, so destroying the coin would take the result and its
    // buttons with it. The waits that follow check that the coroutine also runs to its end.
    ASSERT_NE(coin(), nullptr) << "the judged coin was destroyed with its popup";
    Carrom::Coin* judged = coin();
    ASSERT_TRUE(h->StepUntil([&] { return judged->PopUp && judged->PopUp->activeInHierarchy(); }, 300));
    ASSERT_TRUE(h->StepUntil([&] { return judged->nextButton && judged->nextButton->interactable(); }, 600))
        << "the popup's buttons never became usable";
}

TEST_F(ObstacleTest, PortalSendsTheCoinToItsPartnerAndRestsTheRoute) {
    // A at world (-3, 0), B at (3, 4).
    Open(Table(LevelWith({Element("Portal", {-3, -1, 0}), Element("Portal2", {3, 3, 0})})));
    h->StepSeconds(0.25f); // the portals find each other 0.2 s after start
    engine::GameObject* b = Find("Portal2");
    auto* bTrigger = b->GetComponent<engine::CircleCollider2D>();

    Launch("Coin", {-4.5f, 0}, {5, 0});
    Vector2 before;
    ASSERT_TRUE(h->StepUntil([&] {
        if (Find("Coin")->transform().position().x > 2) return true;
        // Updated on each frame before the jump, so it ends up holding the velocity of the last
        // step on the near side. The exit at x > 2 can only be reached through the partner,
        // because the coin would need over a second to roll there.
        before = Body("Coin")->velocity();
        return false;
    }, 60));
    Vector2 v = Body("Coin")->velocity();
    const auto* rb = Body("Coin");
    // The expected speed repeats one physics step: divide by 1 + drag/60, then subtract
    // friction/60. Comparing with the plain earlier velocity would blame the portal for a normal
    // step's loss.
    EXPECT_NEAR(v.x, before.x / (1 + rb->linearDrag() / 60) - rb->tableFriction() / 60, 0.01f)
        << "keeps its velocity (less a step's drag and friction)";
    EXPECT_NEAR(v.y, 0.f, 1e-3f);
    EXPECT_NEAR(Find("Coin")->transform().position().y, 4.f, 0.05f);
    ASSERT_EQ(Plays("portal_whoosh").size(), 1u) << "the jump is heard";
    EXPECT_FLOAT_EQ(Plays("portal_whoosh")[0].volume, 0.7f);
    EXPECT_FALSE(bTrigger->enabled()) << "the arrival portal is off for 0.5 s";
    // The two waits bracket the half second: the trigger is still off after 0.45 s and back on
    // after 0.55 s. By then the coin has rolled more than a unit from the centre at x 3.
    h->StepSeconds(0.45f);
    EXPECT_FALSE(bTrigger->enabled());
    h->StepSeconds(0.1f);
    EXPECT_TRUE(bTrigger->enabled());
    EXPECT_GT(Find("Coin")->transform().position().x, 4.f) << "not sent back while leaving";

    // A coin lying on B's centre when its trigger returns stays there.
    OpenLevel(1);
    h->StepSeconds(0.25f);
    Launch("Coin", {-4, 0}, {0, 0});
    // Runs the jump directly with a coin at rest, so it stays on the arrival centre. The wait of
    // 0.7 s outlasts the half second the trigger is off, and a coin sent back would be found at x
    // -3.
    Find("Portal")->GetComponent<Carrom::Portal>()->StartRoutine(
        Find("Portal")->GetComponent<Carrom::Portal>()->SetCoinPos(Find("Coin")));
    h->StepSeconds(0.7f);
    EXPECT_NEAR(Find("Coin")->transform().position().x, 3.f, 1e-3f);
    EXPECT_NEAR(Find("Coin")->transform().position().y, 4.f, 1e-3f);

    // The striker passes through untouched.
    Launch("Striker", {-4.5f, 0}, {5, 0});
    // In half a second the striker covers at most 2.5 units, from -4.5 to about -2, which takes it
    // over the portal's centre at -3. A jump would have put it at y 4.
    h->Step(30);
    EXPECT_NEAR(Find("Striker")->transform().position().y, 0.f, 1e-3f);
    EXPECT_LT(Find("Striker")->transform().position().x, 2.f);
}

TEST_F(ObstacleTest, ASinglePortalLetsTheCoinThrough) {
    Open(Table(LevelWith({Element("Portal", {-3, -1, 0})})));
    // The wait outlasts the 0.2 s search for a partner, so the coin meets a portal that has looked
    // and found none, not one that is still starting.
    h->StepSeconds(0.25f);
    Launch("Coin", {-4.5f, 0}, {5, 0});
    h->Step(60);
    EXPECT_NEAR(Find("Coin")->transform().position().y, 0.f, 1e-3f);
    EXPECT_GT(Find("Coin")->transform().position().x, -2.5f) << "rolled on past the portal";
}

} // namespace boardtest
