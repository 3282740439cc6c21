// The headless copy of the world: a run plays what the live world plays (drag, table friction,
// bounce off a wall, a switched-off collider still copied), reports sensor crossings, leaves the
// scene untouched, and two runs of one copy agree exactly.
#include "PhysicsFixture.h"

#include "engine/physics/PhysicsCopy.h"

namespace physics_test {

TEST_F(PhysicsTest, ACopyRunsAsTheLiveWorldAndLeavesItAlone) {
    Rigidbody2D* ball = Ball("ball", {0, 0}, 0.4f);
    ball->SetLinearDrag(0.2f);
    ball->SetTableFriction(3.5f);
    ball->SetMass(0.6f);
    ball->GetComponent<CircleCollider2D>()->SetMaterial({0.05f, 0.8f});
    Rigidbody2D* other = Ball("other", {0, 3}, 0.3f);
    other->SetTableFriction(3.5f);
    other->SetMass(0.2f);
    other->GetComponent<CircleCollider2D>()->SetEnabled(false); // waiting off, as a placed piece does
    Wall("wall", {4, 0}, {1, 10});
    auto* hole = Make("hole", {0, 3.8f})->AddComponent<CircleCollider2D>();
    hole->SetRadius(0.2f);
    hole->SetTrigger(true);
    Step();

    PhysicsCopy copy;
    const int b = copy.AddBody(*ball), o = copy.AddBody(*other);
    copy.AddFixed(*Wall("wall2", {-4, 0}, {1, 10}));
    for (auto* c : GameObject::Find("wall")->GetComponents<Collider2D>()) copy.AddFixed(*c);
    const int s = copy.AddFixed(*hole);

    PhysicsCopy::Run run(copy), again(copy);
    const Vector2 force{40, 700};
    run.AddForce(b, force);
    again.AddForce(b, force);
    std::vector<PhysicsCopy::Run::Crossing> crossed;
    int steps = 0;
    for (; steps < 600; ++steps) {
        run.Step(kDt);
        again.Step(kDt);
        for (auto c : run.crossings()) crossed.push_back(c);
        if (steps > 1 && run.AtRest()) break;
    }
    EXPECT_LT(steps, 600);
    EXPECT_EQ(run.position(b).x, again.position(b).x);
    EXPECT_EQ(run.position(o).y, again.position(o).y);
    EXPECT_EQ(ball->position().x, 0.f) << "the scene's body did not move";

    // The live world with the other body's collider on, as the copy has it.
    other->GetComponent<CircleCollider2D>()->SetEnabled(true);
    ball->AddForce(force);
    int live = 0;
    for (; live < 600; ++live) {
        Step();
        if (live > 1 && ball->IsAtRest() && other->IsAtRest()) break;
    }
    EXPECT_NEAR(run.position(b).x, ball->position().x, 1e-3f);
    EXPECT_NEAR(run.position(b).y, ball->position().y, 1e-3f);
    EXPECT_NEAR(run.position(o).x, other->position().x, 1e-3f);
    EXPECT_NEAR(run.position(o).y, other->position().y, 1e-3f);
    EXPECT_GT(other->position().y, 3.5f) << "the shot should reach the other ball";
    ASSERT_FALSE(crossed.empty()) << "the other ball rolls over the hole";
    EXPECT_EQ(crossed.front().body, o);
    EXPECT_EQ(crossed.front().sensor, s);
}

} // namespace physics_test
