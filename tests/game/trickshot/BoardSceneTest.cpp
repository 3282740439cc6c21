// The board scene and the templates as shipped: what the scene must hold, that every template
// loads cleanly, how shots feel, and a shipped level played from the drag to the result.
#include "BoardFixture.h"

#include "engine/core/Prefab.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/trickshot/DragFromAnywhere.h"
#include "game/trickshot/Levels.h"
#include "game/trickshot/ShowAdsButton.h"

namespace boardtest {

// A straight pull that rests the coin on the centre of a target 7 units ahead of it (a golden
// value: it moves when the striker's or the coin's physics is retuned).
constexpr float kFirstLevelPull = 1.85f;

TEST_F(BoardTest, SceneHoldsCameraInputSurfaceAndTheObjectsTheBoardLooksUp) {
    engine::ClearLoadErrors();
    Open(Table(BasicLevel({0, -6, 0}, {0, -3, 0}, {0, 4, 0})));
    EXPECT_TRUE(engine::RecentLoadErrors().empty()) << engine::RecentLoadErrors().front();

    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->buildIndex(), 2);
    EXPECT_NE(scene->name(), "GamePlay") << "a striker in a scene of that name starts locked";

    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().tag(), "MainCamera");
    EXPECT_FLOAT_EQ(cam->transform().position().z, -20.f);
    EXPECT_NEAR(cam->orthographicSize, 1920.f * 10.24f / 1080.f * 0.72f, 1e-3f) << "sized by the hub";

    EXPECT_NE(Find("GameScaleParent"), nullptr);
    ASSERT_NE(Find("Levels"), nullptr);
    EXPECT_NE(Find("Levels")->GetComponent<Carrom::Levels>(), nullptr);
    EXPECT_EQ(Find("/LevelCanvas/LevelPanel/LevelText")->GetComponent<engine::Text>()->text(), "Level 1");
    EXPECT_NE(engine::GameObject::FindWithTag("UICanvas"), nullptr);
    engine::GameObject* reset = FindAny("/LevelCanvas/ResetButton");
    ASSERT_NE(reset, nullptr);
    EXPECT_FALSE(reset->activeSelf()) << "hidden until a shot is under way";

    // The drag surface takes a press anywhere on the board that no button covers.
    for (Vector2 p : {Vector2{540, 960}, Vector2{100, 600}, Vector2{1000, 1500}}) {
        engine::GameObject* hit = engine::EventSystem::RaycastAt(p);
        ASSERT_NE(hit, nullptr);
        EXPECT_NE(hit->GetComponentInParent<Carrom::DragFromAnywhere>(), nullptr) << p.ToString();
    }
    // The level's objects carry their template names and the board tags.
    EXPECT_EQ(Find("Striker")->tag(), "Striker");
    EXPECT_EQ(Find("Coin")->tag(), "Player");
    EXPECT_NE(Find("Common/carromboard"), nullptr);
    for (const char* ring : {"Target/innerHit", "Target/middleHit", "Target/outerHit"})
        EXPECT_NE(Find(ring)->GetComponent<engine::CircleCollider2D>(), nullptr) << ring;
}

TEST_F(BoardTest, EveryBoardTemplateBuildsWithoutDataErrors) {
    OpenLevel(1);
    for (const char* name : {"Common", "Striker", "Coin", "Target", "Hoop", "Wall", "WallL", "WallT", "DestroyerWall",
                             "BreakableObstacle", "MovingObstacle", "RotatingObstacle", "Portal", "Portal2",
                             "shockwave"}) {
        engine::ClearLoadErrors();
        auto prefab = engine::Prefab::Load(std::string("Prefabs/") + name);
        ASSERT_NE(prefab, nullptr) << name;
        EXPECT_EQ(prefab->name(), name);
        ASSERT_NE(engine::Instantiate(*prefab), nullptr) << name;
        EXPECT_TRUE(engine::RecentLoadErrors().empty()) << name << ": " << engine::RecentLoadErrors().front();
    }
}

} // namespace boardtest

namespace boardtest {

namespace {
struct Trail {
    float travelled = 0;
    int rebounds = 0;
};
/// Follows the striker until it rests (or leaves), counting cushion rebounds as velocity reversals.
Trail FollowStriker(engine::testing::Harness& h) {
    Trail t;
    Vector2 last = engine::GameObject::Find("Striker")->GetComponent<engine::Rigidbody2D>()->velocity();
    Vector3 at = engine::GameObject::Find("Striker")->transform().position();
    for (int f = 0; f < 900; ++f) {
        h.Step();
        engine::GameObject* s = engine::GameObject::Find("Striker");
        if (!s) break;
        Vector2 v = s->GetComponent<engine::Rigidbody2D>()->velocity();
        if (v.x * last.x < -1e-4f || v.y * last.y < -1e-4f) ++t.rebounds;
        t.travelled += Vector3::Distance(s->transform().position(), at);
        at = s->transform().position();
        last = v;
        if (v.sqrMagnitude() <= 0.25f) break;
    }
    return t;
}
} // namespace

TEST_F(BoardTest, AFullPullCrossesTheBoardWithCushionReboundsAndAGentleOneRollsShort) {
    // Nothing in the way: the coin and target sit in a corner.
    engine::Json level = BasicLevel({0, -6, 0}, {-5, 4, 0}, {-4.5f, 4, 0});
    Open(Table(level));
    Pull(Find("Striker")->transform().position(), {0, -7});
    Trail full = FollowStriker(*h);
    EXPECT_GE(full.rebounds, 2);
    EXPECT_LE(full.rebounds, 3);
    EXPECT_GT(full.travelled, 2 * 12.5f) << "more than two board lengths";

    OpenLevel(1);
    Pull(Find("Striker")->transform().position(), {0, -0.8f});
    Trail gentle = FollowStriker(*h);
    EXPECT_EQ(gentle.rebounds, 0);
    EXPECT_GT(gentle.travelled, 1.f);
    EXPECT_LT(gentle.travelled, 4.f);
}

TEST_F(BoardTest, AStraightShotPlayedFromTheDragToThreeStarsIsReproducible) {
    // Striker, coin and target in a line up the middle, as early levels have them.
    Open(Table(BasicLevel({0, -6, 0}, {0, -3, 0}, {0, 4, 0})));
    engine::GameObject* s = Find("Striker");
    ASSERT_NE(s, nullptr);
    Pull(s->transform().position(), {0, -kFirstLevelPull});
    ASSERT_TRUE(h->StepUntil([&] { return coin() && coin()->goal; }, 600)) << "coin at "
                                                                           << Find("Coin")->transform().position().ToString();
    EXPECT_NEAR(Find("Coin")->transform().position().y, 5.f, 0.05f);
    ASSERT_TRUE(h->StepUntil([&] { return Carrom::ShowAdsButton::Is3Stars() && FindAny("Coin/PopUp")->activeSelf(); }, 300));
    EXPECT_EQ(hub()->ScoreOf("Level1"), 3);
    EXPECT_TRUE(engine::Prefs::HasKey("Level1"));
}

} // namespace boardtest
