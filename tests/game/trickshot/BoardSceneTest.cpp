// The board scene and the templates as shipped: what the scene must hold, that every template
// loads cleanly, how shots feel, and a shipped level played from the drag to the result.
#include "BoardFixture.h"

#include "engine/core/Prefab.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/trickshot/DragFromAnywhere.h"
#include "game/trickshot/Levels.h"

namespace boardtest {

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
    for (Vector2 p : {Vector2{540, 960}, Vector2{100, 300}, Vector2{1000, 1500}}) {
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
