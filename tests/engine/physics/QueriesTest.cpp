// Point, overlap and ray queries, named layers, and colliders built from prefab data.
#include "PhysicsFixture.h"

#include "engine/core/Prefab.h"
#include "engine/physics/LayerMask.h"

namespace physics_test {
namespace {

// The piece overlaps the spot because the radii add up to 0.7 and the centres are 0.6 apart. The
// ball at x = 3 is far out of reach. The pocket overlaps too but is a trigger, which the default
// filter leaves out.
TEST_F(PhysicsTest, OverlapColliderCountsSolidNeighboursOnly) {
    // A return spot checked for pieces lying on it.
    GameObject* spot = Make("spot", {0, 0});
    auto* spotCollider = spot->AddComponent<CircleCollider2D>();
    spotCollider->SetRadius(0.4f);
    Rigidbody2D* piece = Ball("piece", {0.6f, 0}, 0.3f);
    auto* pocket = Make("pocket", {-0.5f, 0})->AddComponent<CircleCollider2D>();
    pocket->SetTrigger(true);
    Ball("far", {3, 0}, 0.3f);

    std::vector<Collider2D*> found;
    EXPECT_EQ(spotCollider->OverlapCollider(ContactFilter2D{}, found), 1);
    EXPECT_EQ(found.at(0), piece->GetComponent<Collider2D>());
    // The second hit is the pocket. The spot never counts itself.
    EXPECT_EQ(Physics2D::OverlapCollider(*spotCollider, ContactFilter2D::NoFilter(), found), 2) << "triggers too";
    ContactFilter2D onlyUi;
    // None of the objects is on this layer, so the filter has to drop even the solid piece.
    onlyUi.SetLayerMask(LayerMask::GetMask({"UI"}));
    EXPECT_EQ(spotCollider->OverlapCollider(onlyUi, found), 0);

    // Moved away and the spot switched off and on, as the free-spot test does.
    piece->transform().SetPosition({2, 2, 0});
    spotCollider->SetEnabled(false);
    EXPECT_EQ(spotCollider->OverlapCollider(ContactFilter2D{}, found), 0) << "a disabled collider overlaps nothing";
    spotCollider->SetEnabled(true);
    // The piece is now about 2.8 away, so a result left over from before the switch would show up
    // here as 1.
    EXPECT_EQ(spotCollider->OverlapCollider(ContactFilter2D{}, found), 0);
    EXPECT_EQ(Physics2D::OverlapCircle({2, 2}, 0.1f, ContactFilter2D{}, found), 1);
}

TEST_F(PhysicsTest, PointAndRayTestsOnANamedLayer) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    const int touchLayer = LayerMask::NameToLayer("Touch");
    // Bit 0 belongs to "Default", so a named layer must get a higher one.
    EXPECT_GT(touchLayer, 0);
    EXPECT_EQ(LayerMask::NameToLayer("Touch"), touchLayer) << "a name keeps its bit";
    EXPECT_EQ(LayerMask::LayerToName(touchLayer), "Touch");
    const int touch = LayerMask::GetMask({"Touch"});

    // An editor object: a solid body with a trigger child on the "Touch" layer, under a wall.
    BoxCollider2D* wall = Wall("wall", {0, 0}, {4, 4});
    wall->transform().SetPosition({0, 0, -1}); // nearer than the object
    GameObject* handle = Make("TouchCollider", {0.5f, 0});
    handle->SetLayer("Touch");
    auto* handleCollider = handle->AddComponent<CircleCollider2D>();
    handleCollider->SetTrigger(true);

    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}), wall) << "lowest z first";
    // The mask removes the wall in front, so the handle behind it is found.
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}, touch), handleCollider);
    EXPECT_EQ(Physics2D::OverlapPointAll({0.5f, 0}).size(), 2u);
    // A zero direction has no length to normalise and tests just the origin, giving distance 0 on
    // a hit, whatever the length argument.
    RaycastHit2D hit = Physics2D::Raycast({0.5f, 0}, {0, 0}, 500, touch); // a point test
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, handleCollider);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_FALSE(Physics2D::Raycast({3, 3}, {0, 0}, 500, touch));

    // Along a direction: the nearest collider on the mask, with point, normal and distance.
    RaycastHit2D along = Physics2D::Raycast({-6, 0}, {1, 0}, 20, touch);
    ASSERT_TRUE(along);
    EXPECT_EQ(along.collider, handleCollider);
    // The handle's left edge is at 0.5 - 0.5 = 0, which is 6 units from the start. The wall in
    // between is skipped because of the mask, and a trigger still counts as a hit.
    EXPECT_NEAR(along.point.x, 0, 1e-4f);
    EXPECT_NEAR(along.normal.x, -1, 1e-4f);
    EXPECT_NEAR(along.distance, 6, 1e-4f);
    // The direction is not of unit length, yet the distance comes back in world units: from -6 to
    // the wall's face at -2 is 4, not 2.
    RaycastHit2D anything = Physics2D::Raycast({-6, 0}, {2, 0}, 20);
    EXPECT_EQ(anything.collider, wall);
    EXPECT_NEAR(anything.distance, 4, 1e-3f);
    EXPECT_FALSE(Physics2D::Raycast({-6, 0}, {1, 0}, 3.9f)) << "short of the wall";

    handleCollider->SetEnabled(false);
    EXPECT_FALSE(Physics2D::Raycast({0.5f, 0}, {0, 0}, 500, touch));
}

// Twelve points are more than one shape takes, so the outline becomes two. The centre and points
// near the right, left and bottom edges must all be inside, so a lost half or a gap between the
// shapes would show.
TEST_F(PhysicsTest, ConvexPolygonsOfManyPointsAreSplit) {
    std::vector<Vector2> circle12;
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 2 * 3.14159265f / 12;
        circle12.push_back({std::cos(a), std::sin(a)});
    }
    auto* poly = Make("button", {1, 1})->AddComponent<PolygonCollider2D>();
    ASSERT_TRUE(poly->SetPoints(circle12));
    EXPECT_EQ(poly->shapeCount(), 2);
    for (Vector2 p : {Vector2{1, 1}, Vector2{1.9f, 1}, Vector2{0.1f, 1}, Vector2{1, 0.1f}})
        EXPECT_TRUE(poly->OverlapPoint(p)) << p.x << "," << p.y;
    // The offset from the centre is (0.8, 0.8), about 1.13 long, so it is inside the bounding
    // square but outside the circle of radius 1.
    EXPECT_FALSE(poly->OverlapPoint({1.8f, 1.8f}));

    // The point (1, 0.2) dents the outline inwards. A refused outline also removes the shapes
    // built before, so the collider ends up empty and does not keep its old form.
    EXPECT_FALSE(poly->SetPoints({{0, 0}, {2, 0}, {1, 0.2f}, {2, 2}, {0, 2}})) << "concave";
    EXPECT_EQ(poly->shapeCount(), 0);
    EXPECT_FALSE(poly->OverlapPoint({1, 1}));
}

TEST_F(PhysicsTest, PrefabDataBuildsBodiesAndReportsBadFields) {
    ClearLoadErrors();
    auto good = Prefab::FromText(R"({"name":"Striker","tag":"Striker","components":[
        {"type":"Rigidbody2D","bodyType":"Kinematic","mass":2,"linearDrag":1.5,"bullet":true},
        {"type":"CircleCollider2D","radius":0.4,"offset":[0.1,0],"material":{"bounciness":0.8,"friction":0.1}},
        {"type":"PolygonCollider2D","isTrigger":true,"points":[[-1,-1],[1,-1],[0,1]]}]})",
                                 "Prefabs/Striker.json");
    ASSERT_TRUE(good);
    GameObject* s = Instantiate(*good);
    auto* rb = s->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->mass(), 2);
    EXPECT_EQ(rb->linearDrag(), 1.5f);
    EXPECT_TRUE(rb->isBullet());
    auto* circle = s->GetComponent<CircleCollider2D>();
    EXPECT_EQ(circle->material().bounciness, 0.8f);
    // With radius 0.4 and an offset of 0.1 the circle reaches x = 0.5. Without the offset 0.45
    // would be outside, so this checks both fields.
    EXPECT_TRUE(circle->OverlapPoint({0.45f, 0}));
    EXPECT_TRUE(s->GetComponent<PolygonCollider2D>()->isTrigger());
    EXPECT_EQ(rb->attachedColliderCount(), 2);
    EXPECT_TRUE(RecentLoadErrors().empty());

    struct Case {
        const char* component;
        const char* field;
    };
    // Each entry spoils one field, and the message must name that field, down to the element for a
    // bad point in a list.
    for (Case c : {Case{R"({"type":"PolygonCollider2D","points":[[0,0],[1,0]]})", "points"},
                   Case{R"({"type":"PolygonCollider2D","points":[[0,0],[2,0],[1,0.2],[2,2],[0,2]]})", "points"},
                   Case{R"({"type":"PolygonCollider2D","points":[[0,0],"x",[1,1]]})", "points[1]"},
                   Case{R"({"type":"PolygonCollider2D","points":{"x":1}})", "points"},
                   Case{R"({"type":"Rigidbody2D","bodyType":"Floating"})", "bodyType"},
                   Case{R"({"type":"CircleCollider2D","radius":-1})", "radius"},
                   Case{R"({"type":"CircleCollider2D","material":{"bounciness":"high"}})", "material"}}) {
        SCOPED_TRACE(c.component);
        // Clearing first ensures that the last message belongs to this case and not to an earlier
        // one.
        ClearLoadErrors();
        auto bad = Prefab::FromText(std::string(R"({"name":"Broken","components":[)") + c.component + "]}",
                                    "Prefabs/Broken.json");
        // A bad field must not stop the load: the prefab and its object are still created, and the
        // problem is only reported.
        ASSERT_TRUE(bad);
        GameObject* g = Instantiate(*bad);
        ASSERT_TRUE(g);
        ASSERT_FALSE(RecentLoadErrors().empty());
        const std::string& msg = RecentLoadErrors().back();
        EXPECT_NE(msg.find("Prefabs/Broken.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.field), std::string::npos) << msg;
        if (auto* poly = g->GetComponent<PolygonCollider2D>()) {
            EXPECT_EQ(poly->shapeCount(), 0) << "no shape rather than a guessed one";
        }
        // A frame is run to show that an object with a failed component can still be simulated.
        Step();
    }
}

// Only the physics is dropped; the objects and their components stay. The count is 0 until the
// next step rebuilds both from the components, the wall counting as one body although it has no
// Rigidbody2D.
TEST_F(PhysicsTest, ResetDropsThePhysicsAndLiveCollidersRebuild) {
    auto* wall = Wall("wall", {0, 0}, {1, 1});
    Rigidbody2D* ball = Ball("ball", {3, 0}, 0.5f, {1, 0});
    Physics2D::Reset();
    EXPECT_EQ(Physics2D::bodyCount(), 0);
    Step();
    EXPECT_EQ(Physics2D::bodyCount(), 2);
    EXPECT_TRUE(wall->OverlapPoint({0, 0}));
    // The ball has moved at most 1/60 of a unit, so its starting point is still well inside the
    // radius of 0.5.
    EXPECT_TRUE(ball->GetComponent<Collider2D>()->OverlapPoint({3, 0}));
    EXPECT_EQ(ball->attachedColliderCount(), 1);
}

} // namespace
} // namespace physics_test
