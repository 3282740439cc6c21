// Contact and trigger callbacks: delivered after the step to both sides (and to a parent body's
// object), with contact points, and robust against callbacks that destroy or switch things off.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using ::testing::ElementsAre;

// The ball's edge starts at x = 0.5 and has 1.5 units to go at speed 6, so it hits after about 15
// of the 60 steps and has time to leave again. Each side's first entry is then compared.
TEST_F(PhysicsTest, CollisionReportsContactPointsNormalsAndBothSides) {
    Rigidbody2D* ball = Ball("ball", {0, 0}, 0.5f, {6, 0});
    ball->GetComponent<Collider2D>()->SetMaterial({0.4f, 1});
    BoxCollider2D* wall = Wall("wall", {2.5f, 0}, {1, 4}); // its face is at x = 2
    auto* ballLog = ball->gameObject().AddComponent<Recorder>();
    auto* wallLog = wall->gameObject().AddComponent<Recorder>();

    Step(60);
    ASSERT_EQ(ballLog->Count("enter"), 1);
    ASSERT_EQ(wallLog->Count("enter"), 1);
    const auto& hit = ballLog->log.front();
    EXPECT_EQ(hit.other, "wall");
    EXPECT_FALSE(hit.otherHasBody) << "a plain wall has no Rigidbody2D";
    ASSERT_EQ(hit.contacts.size(), 1u);
    EXPECT_NEAR(hit.contacts[0].point.x, 2, 0.02f);
    EXPECT_NEAR(hit.contacts[0].point.y, 0, 1e-4f);
    EXPECT_NEAR(hit.contacts[0].normal.x, -1, 1e-5f) << "towards the receiver";
    // The relative velocity is the receiver's minus the other's: 6 - 0 for the ball, 0 - 6 for the
    // wall. The normal flips sign between the two sides in the same way.
    EXPECT_NEAR(hit.relativeVelocity.x, 6, 1e-3f) << "before the bounce";
    const auto& seen = wallLog->log.front();
    EXPECT_EQ(seen.other, "ball");
    EXPECT_TRUE(seen.otherHasBody);
    EXPECT_NEAR(seen.contacts.at(0).normal.x, 1, 1e-5f);
    EXPECT_NEAR(seen.relativeVelocity.x, -6, 1e-3f);

    EXPECT_THAT(ballLog->Kinds(), ElementsAre("enter wall", "exit wall")) << "it bounced away";
    EXPECT_THAT(wallLog->Kinds(), ElementsAre("enter ball", "exit ball"));
    // Nearly the full speed comes back, so the reported 6 cannot be confused with the velocity
    // after the bounce.
    EXPECT_LT(ball->velocity().x, -5.9f);
}

// The striker object has the body but no collider, and the rim has the collider but no body. The
// striker can therefore hear of the hit only through its child, and each object must be told
// exactly once.
TEST_F(PhysicsTest, CallbacksReachTheBodyObjectOfAChildCollider) {
    GameObject* striker = Make("striker", {0, 0});
    auto* rb = striker->AddComponent<Rigidbody2D>();
    GameObject* rim = Make("rim", {0, 0});
    rim->transform().SetParent(&striker->transform());
    rim->AddComponent<CircleCollider2D>();
    auto* onBody = striker->AddComponent<Recorder>();
    auto* onRim = rim->AddComponent<Recorder>();
    Wall("wall", {2.5f, 0}, {1, 4});
    // In 30 steps this speed would cover 4 units, more than enough to reach the wall's face at x =
    // 2.
    rb->SetVelocity({8, 0});
    Step(30);
    EXPECT_EQ(onRim->Count("enter"), 1);
    EXPECT_EQ(onBody->Count("enter"), 1);
}

TEST_F(PhysicsTest, TriggersReportEnterAndExitAndDoNotCollide) {
    GameObject* pocket = Make("pocket", {3, 0});
    auto* area = pocket->AddComponent<CircleCollider2D>();
    area->SetTrigger(true);
    auto* pocketLog = pocket->AddComponent<Recorder>();
    Rigidbody2D* coin = Ball("coin", {0, 0}, 0.3f, {6, 0});
    auto* coinLog = coin->gameObject().AddComponent<Recorder>();

    // The coin travels 8 units in 80 steps, so it enters the pocket at x = 3 and is well clear of
    // it at the end.
    Step(80);
    EXPECT_THAT(pocketLog->Kinds(), ElementsAre("trigger enter coin", "trigger exit coin"));
    EXPECT_THAT(coinLog->Kinds(), ElementsAre("trigger enter pocket", "trigger exit pocket"));
    EXPECT_NEAR(coin->velocity().x, 6, 1e-5f) << "a trigger does not push";
    EXPECT_TRUE(coin->GetComponent<Collider2D>()->OverlapPoint(coin->position()));

    // A trigger switched back on around a resting coin reports it again (a portal's destination).
    coin->SetVelocity({});
    coin->transform().SetPosition({3, 0, 0});
    area->SetEnabled(false);
    // This step runs with the area off, and the log is cleared afterwards, so whatever the
    // placement caused is gone and the single entry below comes from switching it on.
    Step();
    pocketLog->log.clear();
    area->SetEnabled(true);
    Step();
    EXPECT_THAT(pocketLog->Kinds(), ElementsAre("trigger enter coin"));
}

TEST_F(PhysicsTest, DisabledColliderTakesPartInNothing) {
    BoxCollider2D* wall = Wall("wall", {2.5f, 0}, {1, 4});
    auto* wallLog = wall->gameObject().AddComponent<Recorder>();
    wall->SetEnabled(false);
    Rigidbody2D* ball = Ball("ball", {0, 0}, 0.5f, {6, 0});

    EXPECT_FALSE(wall->OverlapPoint({2.5f, 0}));
    EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 0}), nullptr);
    // Six units in 60 steps carry the ball completely through the space of the wall, which spans x
    // from 2 to 3.
    Step(60);
    EXPECT_TRUE(wallLog->log.empty());
    EXPECT_NEAR(ball->velocity().x, 6, 1e-5f) << "went straight through";

    wall->SetEnabled(true);
    EXPECT_TRUE(wall->OverlapPoint({2.5f, 0}));
    // The collider itself stays enabled here; only the object's state turns it off.
    wall->gameObject().SetActive(false); // an inactive object counts as off as well
    EXPECT_FALSE(wall->OverlapPoint({2.5f, 0}));
    EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 0}), nullptr);
}

// The three lanes lie 4 apart with obstacles 2 high, so they never touch one another. Equal start
// positions and speeds make all three contacts fall in the same step, which exercises removal
// while other callbacks are still being delivered.
TEST_F(PhysicsTest, CallbacksMayDestroyOrSwitchOffWhatTheyTouch) {
    // A destroyer wall removing the striker, a breakable plank switching its own collider off,
    // and a coin destroying itself, all in the same step.
    BoxCollider2D* destroyer = Wall("destroyer", {2.5f, 0}, {1, 2});
    destroyer->gameObject().AddComponent<Recorder>()->onEnter = [](const Collision2D& c) { Destroy(c.gameObject); };
    BoxCollider2D* plank = Wall("plank", {2.5f, 4}, {1, 2});
    auto* plankLog = plank->gameObject().AddComponent<Recorder>();
    // The recorder logs the contact before it calls this hook, so the "enter" entry exists even
    // though the plank then goes off. Switching off ends the contact, and that produces the
    // "exit".
    plankLog->onEnter = [plank](const Collision2D&) { plank->SetEnabled(false); };
    Wall("wall", {2.5f, -4}, {1, 2});

    Rigidbody2D* striker = Ball("striker", {0, 0}, 0.5f, {6, 0});
    Rigidbody2D* shot = Ball("shot", {0, 4}, 0.5f, {6, 0});
    auto* shotLog = shot->gameObject().AddComponent<Recorder>();
    Rigidbody2D* coin = Ball("coin", {0, -4}, 0.5f, {6, 0});
    coin->gameObject().AddComponent<Recorder>()->onEnter = [coin](const Collision2D&) {
        Destroy(&coin->gameObject());
    };
    // These references turn false once their objects are destroyed. The raw striker and coin
    // pointers must not be used after the steps below.
    Ref<GameObject> strikerRef = &striker->gameObject(), coinRef = &coin->gameObject();

    Step(30);
    EXPECT_FALSE(strikerRef) << "removed at the end of the frame of the contact";
    EXPECT_FALSE(coinRef);
    EXPECT_THAT(shotLog->Kinds(), ElementsAre("enter plank", "exit plank"))
        << "both sides heard the contact, then its end when the plank switched off";
    EXPECT_FALSE(plank->OverlapPoint({2.5f, 4}));
    Step(10);
    // A collider that is switched off has no body in the simulation, so the plank is missing from
    // the count although its object still exists.
    EXPECT_EQ(Physics2D::bodyCount(), 3) << "the destroyer, the wall and the shot; the plank is off";
}

} // namespace
} // namespace physics_test
