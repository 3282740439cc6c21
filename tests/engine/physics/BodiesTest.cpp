// Bodies through the frame loop: drag, forces, mass, teleports, body type switches, scale and
// fast bodies against thin walls.
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Each step divides the velocity by 1 + dt · drag, so n steps scale it by that factor to the nth
// power. With drag 2 and 45 steps the factor is (1 / 1.0333)^45, about 0.229, which takes 12 down
// to about 2.74 and -5 to about -1.14. Drag 0 gives exactly 1 and must leave the velocity alone.
TEST_F(PhysicsTest, LinearDragFollowsTheDampingLawEveryStep) {
    struct Case {
        float drag;
        int steps;
    };
    for (Case c : {Case{0, 30}, Case{0.5f, 60}, Case{2, 45}, Case{10, 20}}) {
        SCOPED_TRACE("drag " + std::to_string(c.drag));
        // SetUp runs once per test, not per loop pass, so each case clears the world itself.
        // Otherwise the earlier pucks would still be around and could collide with the new one.
        World::Reset();
        Physics2D::Reset();
        Rigidbody2D* rb = Ball("puck", {0, 0}, 0.5f, {12, -5});
        rb->SetLinearDrag(c.drag);
        Step(c.steps);
        const float k = std::pow(1.f / (1.f + kDt * c.drag), static_cast<float>(c.steps));
        // The tolerance grows with the start speed, so both axes are held to the same relative
        // error.
        EXPECT_NEAR(rb->velocity().x, 12 * k, 1e-4f * 12);
        EXPECT_NEAR(rb->velocity().y, -5 * k, 1e-4f * 5);
    }
}

TEST_F(PhysicsTest, ForceActsForOneStepAndMassIsWhatWasSet) {
    Rigidbody2D* rb = Ball("striker", {0, 0}, 0.3f);
    rb->SetMass(2);
    rb->AddForce({120, 0});
    Step();
    EXPECT_NEAR(rb->velocity().x, 120 * kDt / 2, 1e-4f); // v = F·dt/m
    // Three more steps without a new force must leave the speed at 1. A force that stayed applied
    // would add another 1 each step.
    Step(3);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-4f) << "a force is cleared after its step";

    // The set mass holds whatever the collider's size.
    rb->GetComponent<CircleCollider2D>()->SetRadius(3);
    // Zeroing the velocity first lets the impulse be read alone: 8 / 2 = 4. A mass recomputed from
    // the tenfold radius would give a far smaller value.
    rb->SetVelocity({});
    rb->AddForce({0, 8}, ForceMode2D::Impulse);
    // No Step runs between the impulse and this check, unlike a plain force, which shows up only
    // after the next step.
    EXPECT_NEAR(rb->velocity().y, 4.f, 1e-4f) << "an impulse changes the velocity at once";
}

// The rotation is set on the transform, with no step before the shot, so the force must use the
// new angle. Local (-350, 0) turned by 90 degrees is world (0, -350), and with mass 1 one step
// gives -350 / 60, about -5.83, along y.
TEST_F(PhysicsTest, RelativeForceTurnsWithTheBody) {
    Rigidbody2D* rb = Ball("striker", {0, 0}, 0.3f);
    rb->SetFreezeRotation(true);
    rb->transform().SetRotation(90); // turned by game code just before the shot
    rb->AddRelativeForce({-350, 0});
    Step();
    EXPECT_NEAR(rb->velocity().x, 0, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, -350 * kDt, 1e-3f);
    EXPECT_NEAR(rb->transform().rotation(), 90, 1e-3f) << "frozen rotation is kept";
}

TEST_F(PhysicsTest, MovingBodiesWriteTheirPoseBackKeepingDepth) {
    Rigidbody2D* rb = Ball("coin", {1, 2}, 0.3f, {6, 0});
    rb->transform().SetPosition({1, 2, -3});
    // Without angular drag the turn is simply rate times time: 90 degrees per second for 30 steps,
    // or half a second, is 45 degrees.
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity(90);
    Step(30);
    Vector3 p = rb->transform().position();
    EXPECT_NEAR(p.x, 1 + 6 * 0.5f, 1e-3f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    // The simulation is flat, so writing the pose back must touch x, y and the rotation but carry
    // z over unchanged.
    EXPECT_EQ(p.z, -3);
    EXPECT_NEAR(rb->transform().rotation(), 90 * 0.5f, 0.1f);
    EXPECT_NEAR(rb->position().x, p.x, 1e-5f);
}

TEST_F(PhysicsTest, PlacingTheTransformTeleportsTheBodyBeforeTheNextStep) {
    Rigidbody2D* rb = Ball("coin", {0, 0}, 0.3f, {3, 0});
    Step(10);
    rb->transform().SetPosition({-4, 5, 0}); // a portal placing the coin
    // No step has run since the placement, so the query itself has to take the pending transform
    // change into account.
    EXPECT_TRUE(rb->GetComponent<CircleCollider2D>()->OverlapPoint({-4, 5})) << "queries see the new place at once";
    EXPECT_EQ(Physics2D::OverlapPoint({-4.1f, 5}), rb->GetComponent<Collider2D>());
    Step();
    // The step must start from the placed position: -4 + 0.05 = -3.95. If the body's old pose won
    // over the transform, x would come out near 0.55 instead.
    EXPECT_NEAR(rb->transform().position().x, -4 + 3 * kDt, 1e-4f);
    EXPECT_NEAR(rb->transform().position().y, 5, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 3, 1e-5f) << "velocity survives the teleport";

    // A collider without a body moves with its transform too (moving obstacles are placed).
    BoxCollider2D* wall = Wall("obstacle", {0, -3}, {1, 1});
    wall->transform().SetPosition({2, -3, 0});
    EXPECT_FALSE(wall->OverlapPoint({0, -3}));
    // The unit box now spans x from 1.5 to 2.5, so 2.4 is inside while its old centre is not.
    EXPECT_TRUE(wall->OverlapPoint({2.4f, -3}));

    // MovePosition travels during the step instead, pushing what lies in the way.
    Rigidbody2D* pusher = Ball("pusher", {0, 8}, 0.5f);
    pusher->SetBodyType(RigidbodyType2D::Kinematic);
    // Circles of radius 0.5 touch at a distance of 1, so the gap here is 0.05. A move of 0.5
    // within one step is like 30 units per second and closes that gap during the step, which is
    // what gives the pushed ball its speed.
    Rigidbody2D* pushed = Ball("pushed", {1.05f, 8}, 0.5f);
    pusher->MovePosition({0.5f, 8});
    Step();
    EXPECT_NEAR(pusher->transform().position().x, 0.5f, 1e-4f);
    EXPECT_EQ(pusher->velocity().sqrMagnitude(), 0.f) << "the move leaves no velocity behind";
    EXPECT_GT(pushed->velocity().x, 0.1f);
}

TEST_F(PhysicsTest, BodyTypeSwitchesBetweenStaticAndDynamic) {
    Rigidbody2D* piece = Ball("piece", {0, 0}, 0.5f, {4, 0});
    Step(5);
    piece->SetBodyType(RigidbodyType2D::Static);
    EXPECT_EQ(piece->velocity().sqrMagnitude(), 0.f);
    // The position is kept for an exact comparison later, since a static body must not drift even
    // by rounding.
    const float x = piece->transform().position().x;

    // A static piece stops a striker and does not move.
    Rigidbody2D* striker = Ball("striker", {x - 3, 0}, 0.5f, {10, 0});
    // The negative velocity checked below depends on this material, which makes the striker
    // rebound.
    striker->GetComponent<Collider2D>()->SetMaterial({0.4f, 1});
    // The centres start 3 apart and touch at 1, so the striker needs 2 units at speed 10, about 12
    // steps. The rest leaves time for the rebound.
    Step(30);
    EXPECT_EQ(piece->transform().position().x, x);
    EXPECT_LT(striker->velocity().x, 0) << "bounced off the static piece";

    piece->SetBodyType(RigidbodyType2D::Dynamic);
    piece->AddForce({0, 60});
    Step();
    EXPECT_NEAR(piece->velocity().y, 1.f, 1e-4f) << "dynamic again, with its mass of 1";
}

TEST_F(PhysicsTest, ScaleResizesTheCollider) {
    GameObject* board = Make("board", {0, 0});
    GameObject* coin = Make("coin", {0, 0});
    coin->transform().SetParent(&board->transform());
    auto* circle = coin->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);
    auto* box = Make("plank", {5, 0})->AddComponent<BoxCollider2D>();

    EXPECT_FALSE(circle->OverlapPoint({0.8f, 0}));
    coin->transform().SetLocalScale({2, 2, 1});
    // Scale 2 doubles the radius from 0.5 to 1, so 0.8 is now inside and 1.1 still outside.
    EXPECT_TRUE(circle->OverlapPoint({0.8f, 0}));
    EXPECT_FALSE(circle->OverlapPoint({1.1f, 0}));
    board->transform().SetLocalScale({1.5f, 1, 1}); // lossy scale 3 × 2: radius follows the larger
    Step();
    // The radius is 0.5 · 3 = 1.5, so 1.4 is inside even along y, where the scale of 2 alone would
    // reach only 1.
    EXPECT_TRUE(circle->OverlapPoint({0, 1.4f}));

    box->transform().SetLocalScale({3, 1, 1});
    // A width of 3 around x = 5 spans 3.5 to 6.5. The height stays 1, so y = 0.6 lies just above
    // the top edge at 0.5.
    EXPECT_TRUE(box->OverlapPoint({6.4f, 0}));
    EXPECT_FALSE(box->OverlapPoint({5, 0.6f}));
    EXPECT_NEAR(box->bounds().width, 3, 1e-5f);
    EXPECT_NEAR(box->bounds().height, 1, 1e-5f);

    // Scaled to nothing (a pocketed striker) it takes part in nothing, then comes back.
    coin->transform().SetLocalScale({0, 0, 0});
    EXPECT_FALSE(circle->OverlapPoint({0, 0}));
    coin->transform().SetLocalScale({1, 1, 1});
    EXPECT_TRUE(circle->OverlapPoint({0, 0}));
}

TEST_F(PhysicsTest, ChildCollidersRideOnTheParentBody) {
    GameObject* parent = Make("striker", {0, 0});
    GameObject* child = Make("rim", {1, 0});
    child->transform().SetParent(&parent->transform());
    auto* rimCollider = child->AddComponent<BoxCollider2D>();
    EXPECT_EQ(rimCollider->attachedRigidbody(), nullptr);
    auto* rb = parent->AddComponent<Rigidbody2D>(); // added after the collider
    EXPECT_EQ(rimCollider->attachedRigidbody(), rb);
    EXPECT_EQ(rb->attachedColliderCount(), 1);
    parent->transform().SetRotation(90);
    // The rim sits at local (1, 0), and a quarter turn of the parent carries it to (0, 1).
    EXPECT_TRUE(rimCollider->OverlapPoint({0, 1})) << "the rim turned with the body";
    rb->SetVelocity({2, 0});
    Step(30);
    // Half a second at speed 2 moves the pair by 1, taking the rim from (0, 1) to (1, 1).
    EXPECT_NEAR(child->transform().position().x, 1, 1e-3f);
    EXPECT_TRUE(rimCollider->OverlapPoint({1, 1}));

    Destroy(rb);
    // Destroy takes effect at the end of a frame, so one has to pass before the rim can be seen
    // without its body.
    Step();
    EXPECT_EQ(rimCollider->attachedRigidbody(), nullptr) << "back on a static body of its own";
    EXPECT_TRUE(rimCollider->OverlapPoint({1, 1}));

    // Re-parented under another body, it rides on that one.
    GameObject* other = Make("other", {5, 5});
    auto* otherBody = other->AddComponent<Rigidbody2D>();
    child->transform().SetParent(&other->transform());
    Step();
    EXPECT_EQ(rimCollider->attachedRigidbody(), otherBody);
    EXPECT_TRUE(rimCollider->OverlapPoint({1, 1})) << "kept its place";
}

// At 100 units per second the shot covers about 1.67 units in a step, while the plank fills only x
// from 0.95 to 1.05. Checking end positions alone would miss it. Walls without a body stop any
// shot, whereas a dynamic plank stops only one marked as a bullet.
TEST_F(PhysicsTest, FastBulletsDoNotPassThinWalls) {
    struct Case {
        const char* name;
        RigidbodyType2D plank; // Static: a wall without a body
        bool bullet;
        bool stops;
    };
    for (Case c : {Case{"static wall", RigidbodyType2D::Static, false, true},
                   Case{"dynamic plank, bullet", RigidbodyType2D::Dynamic, true, true},
                   Case{"dynamic plank, no bullet", RigidbodyType2D::Dynamic, false, false},
                   Case{"kinematic plank, bullet", RigidbodyType2D::Kinematic, true, true}}) {
        SCOPED_TRACE(c.name);
        World::Reset();
        Physics2D::Reset();
        BoxCollider2D* plank = Wall("plank", {1, 0}, {0.1f, 4});
        // The static case keeps the bare collider; the other planks get a body after their
        // collider exists.
        if (c.plank != RigidbodyType2D::Static) plank->gameObject().AddComponent<Rigidbody2D>()->SetBodyType(c.plank);
        Rigidbody2D* shot = Ball("striker", {0, 0}, 0.1f, {100, 0});
        shot->SetBullet(c.bullet);
        auto* rec = shot->gameObject().AddComponent<Recorder>();
        Step(3);
        // The shot that passes must also report no contact, so the count is compared with the
        // expectation rather than just checked for a hit.
        EXPECT_EQ(rec->Count("enter") == 1, c.stops);
        // A dynamic plank can be knocked along, so the shot is compared with where the plank is
        // now, not with x = 1.
        const float shotX = shot->transform().position().x, plankX = plank->transform().position().x;
        EXPECT_EQ(shotX < plankX, c.stops) << shotX << " against the plank at " << plankX;
    }
}

} // namespace
TEST_F(PhysicsTest, TableFrictionStopsABodyOutrightAndTheRestTestSeesIt) {
    // v0 = 6 against a = 3: stops after 2 s having slid v0² / 2a = 6 units, without waiting for sleep.
    Rigidbody2D* rb = Ball("coin", {0, 0}, 0.3f, {6, 0});
    rb->SetTableFriction(3);
    Step(60);
    EXPECT_NEAR(rb->velocity().x, 3, 1e-3f);
    EXPECT_FALSE(rb->IsAtRest());
    // Another 60 steps would bring the speed to zero on paper; the extra one absorbs rounding.
    Step(61);
    EXPECT_EQ(rb->velocity().x, 0.f) << "never reverses, never creeps";
    EXPECT_EQ(rb->velocity().y, 0.f);
    EXPECT_TRUE(rb->IsAtRest());
    // Adding up the slide in steps instead of continuously shifts it by about v0 · dt / 2 = 0.05,
    // hence the wide tolerance.
    EXPECT_NEAR(rb->position().x, 6, 0.06f);
    EXPECT_TRUE(rb->IsAwake()) << "at rest before the solver would put it to sleep";

    // Spin slows the same way; a body that is switched off counts as at rest.
    rb->SetAngularVelocity(30);
    EXPECT_FALSE(rb->IsAtRest());
    Step(60);
    EXPECT_TRUE(rb->IsAtRest());
    // The body is given speed before it is switched off, so the final check can pass only because
    // it is inactive.
    rb->SetVelocity({4, 0});
    rb->gameObject().SetActive(false);
    EXPECT_TRUE(rb->IsAtRest());
}

} // namespace physics_test
