// The editor striker: the pull needed for a test shot, the power bar that fills with the pull,
// the guide's angle, the drag surface's lock during a shot, and the return to the start place.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/editor/DragFromAnywhere_LC.h"
#include "game/editor/Striker_LevelCreator.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;
using Carrom::DragFromAnywhere_LC;
using Carrom::Striker_LevelCreator;

namespace {

// A scene without a hub or another striker, with the camera at `cameraZ`.
class EditorStriker : public ::testing::Test {
protected:
    void Build(float cameraZ = -10) {
        HarnessOptions o;
        o.scene = "LevelSelect";
        h = std::make_unique<Harness>(o);
        ASSERT_TRUE(h->ok());
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        Vector3 cp = cam->transform().position();
        // The camera's depth ends up as the z of the drag vector, so it adds to the length of
        // every pull. Tests that work out a pull or a power depend on this value.
        cam->transform().SetPosition({cp.x, cp.y, cameraZ});

        GameObject* g = GameObject::Create("Striker");
        g->SetTag("Striker");
        g->transform().SetPosition({1, -4, 0});
        g->AddComponent<SpriteRenderer>()->SetSprite("StrikerSprites/1");
        body = g->AddComponent<Rigidbody2D>();
        body->SetLinearDrag(2);
        g->AddComponent<CircleCollider2D>();
        guide = GameObject::Create("Guide");
        guide->transform().SetParent(&g->transform(), false);
        fill = GameObject::Create("Fill");
        striker = g->AddComponent<Striker_LevelCreator>();
        // The guide and the fill are set before the first Step, since the tests expect the bar
        // empty and the guide hidden straight after Build.
        striker->dottedLine = guide;
        striker->filler = fill;
        surface = GameObject::Create("Surface")->AddComponent<DragFromAnywhere_LC>();
        h->Step();
        // The surface is given no striker in this fixture, so this makes sure the shared instance
        // is the one the tests look at.
        ASSERT_EQ(Striker_LevelCreator::Instance(), striker);
    }

    // Pointer events carry screen positions. Converting from world units lets the tests write
    // pulls as distances on the board.
    PointerEventData At(Vector3 world) const {
        PointerEventData e;
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        e.position = {s.x, s.y};
        return e;
    }

    /// Down at `from`, drag to `to`, up, through the drag surface.
    void Pull(Vector3 from, Vector3 to) {
        surface->OnPointerDown(At(from));
        surface->OnBeginDrag(At(from));
        surface->OnDrag(At(to));
        surface->OnPointerUp(At(to));
    }

    // The fixture owns only the harness. The pointers below are borrowed from objects in the scene
    // and are not deleted here.
    std::unique_ptr<Harness> h;
    Striker_LevelCreator* striker = nullptr;
    DragFromAnywhere_LC* surface = nullptr;
    Rigidbody2D* body = nullptr;
    GameObject* guide = nullptr;
    GameObject* fill = nullptr;
};

TEST_F(EditorStriker, StartsWithTheBarEmptyAndTheGuideHidden) {
    Build();
    EXPECT_EQ(striker->initPos, (Vector3{1, -4, 0}));
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, 0);
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_FALSE(striker->onUp);
}

// With the camera at z = -10 the drag vector's z is -10: the squared pull is planar² + 100.
struct ThresholdCase {
    float pull;
    bool fires;
};
// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from EditorStriker.
class EditorStrikerThreshold : public EditorStriker, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(EditorStrikerThreshold, FiresOnlyFromTheSquaredPullThreshold) {
    Build();
    Vector3 from{1, -4, 0};
    // The pull is straight down, so 0.30 gives 0.09 + 100 = 100.09 and no shot, while 0.34 gives
    // 0.1156 + 100 = 100.1156 and a shot. The threshold lies between these two.
    Pull(from, from + Vector3{0, -GetParam().pull, 0});
    EXPECT_FALSE(guide->activeSelf());
    // The guide is already hidden when the pointer goes up, but the velocity is checked only after
    // a step.
    h->Step();
    if (GetParam().fires) {
        EXPECT_GT(body->velocity().y, 0.5f);
        EXPECT_NEAR(body->velocity().x, 0, 1e-4f);
    } else {
        EXPECT_EQ(body->velocity(), (Vector2{0, 0}));
    }
}

INSTANTIATE_TEST_SUITE_P(EditorStriker, EditorStrikerThreshold,
                         ::testing::Values(ThresholdCase{0.30f, false}, ThresholdCase{0.34f, true}, ThresholdCase{3, true}));

// Power = min(max(|dx|,|dy|) × |diff| × 0.0089, 1), z included: a full pull fills the bar to
// about 0.7 with the camera 10 units away, and to 1 with it 20 units away.
struct PowerCase {
    float cameraZ;
    Vector3 pull;
    float power;
};
class EditorStrikerPower : public EditorStriker, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(EditorStrikerPower, BarFillsWithThePull) {
    const PowerCase& c = GetParam();
    Build(c.cameraZ);
    Vector3 from{1, -4, 0};
    surface->OnPointerDown(At(from));
    surface->OnBeginDrag(At(from));
    // The guide appears when the drag begins, before the pointer has moved.
    EXPECT_TRUE(guide->activeSelf());
    surface->OnDrag(At(from + c.pull));
    EXPECT_NEAR(fill->transform().localScale().x, c.power, 2e-3f);
    EXPECT_NEAR(striker->diff.z, c.cameraZ, 1e-4f);
}

// For (6, 6) at depth 10 the length is sqrt(36 + 36 + 100) = 13.11, and 6 × 13.11 × 0.0089 is
// about 0.70. At depth 20 the length is 21.73 and the product 1.16, which is cut to 1. The pull of
// 0.01 gives about 0.0009, an almost empty bar.
INSTANTIATE_TEST_SUITE_P(
    EditorStriker, EditorStrikerPower,
    ::testing::Values(PowerCase{-10, {0.01f, 0, 0}, 0.01f * std::sqrt(100.0001f) * 0.0089f},
                      PowerCase{-10, {6, 6, 0}, 6 * std::sqrt(172.f) * 0.0089f},
                      PowerCase{-10, {9, -8, 0}, 6 * std::sqrt(172.f) * 0.0089f}, // clamped to ±6 per axis
                      PowerCase{-20, {6, 6, 0}, 1}));

TEST_F(EditorStriker, GuideTurnsToTheDragAndTheShotGoesTheOtherWay) {
    Build();
    Vector3 from{1, -4, 0};
    surface->OnPointerDown(At(from));
    surface->OnBeginDrag(At(from));
    surface->OnDrag(At(from + Vector3{0, -2, 0}));
    // Angles run counterclockwise from the right, so a drag straight down reads 270 degrees. The
    // shot then goes up, against the drag.
    EXPECT_NEAR(guide->transform().localRotation(), 270, 1e-3f);
    surface->OnPointerUp(At(from + Vector3{0, -2, 0}));
    // Letting go turns the guide back to 0, so the next drag does not start from the old angle.
    EXPECT_FLOAT_EQ(guide->transform().localRotation(), 0);
    h->Step();
    EXPECT_GT(body->velocity().y, 0);
}

TEST_F(EditorStriker, ReturnsToItsScenePlaceAfterAShotAndIgnoresTouchesMeanwhile) {
    Build();
    // The editor's handle moved it sideways after the scene started; the start place stays.
    striker->transform().SetPosition({-2, -4, 0});
    h->Step();
    // The pull is (0.5, -1.5), so its square is 2.5 + 100 = 102.5, well over the threshold.
    Pull({-2, -4, 0}, {-1.5f, -5.5f, 0});
    h->Step(2);
    ASSERT_TRUE(striker->onUp);
    Vector3 before = striker->startPos;
    surface->OnPointerDown(At({3, 3, 0}));
    // While onUp is set a new touch must not move startPos, or it would disturb the shot still
    // under way.
    EXPECT_EQ(striker->startPos, before);

    // The striker first has to slow down under its drag, so the wait allows up to 600 frames.
    ASSERT_TRUE(h->StepUntil([&] { return !striker->onUp; }, 600));
    // The place to return to is the one taken when the scene started, (1, -4), not the (-2, -4) it
    // was shot from.
    EXPECT_EQ(striker->transform().position(), (Vector3{1, -4, 0}));
    EXPECT_EQ(body->velocity(), (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(striker->transform().localRotation(), 0);

    // A plain tap after the shot is no shot.
    surface->OnPointerDown(At({1, -4, 0}));
    // There is no begin or drag event between down and up, so a drag vector left over from the
    // last shot would still be there to fire unless it had been cleared.
    surface->OnPointerUp(At({1, -4, 0}));
    h->Step(3);
    EXPECT_EQ(body->velocity(), (Vector2{0, 0})) << "a tap fired the previous shot again";
    EXPECT_EQ(striker->transform().position(), (Vector3{1, -4, 0}));
}

TEST_F(EditorStriker, ShowsTheEquippedStrikerOrKeepsItsOwnLook) {
    Build();
    EXPECT_EQ(striker->GetComponent<SpriteRenderer>()->sprite().assetPath, "StrikerSprites/1");
    // The setting is written before the second striker exists, because the sprite is expected
    // after that striker's first step. The value "7" becomes the asset path StrikerSprites/7.
    Prefs::SetString("STRIKER_SPRITE", "7");
    GameObject* g = GameObject::Create("Second");
    g->AddComponent<SpriteRenderer>()->SetSprite("StrikerSprites/1");
    g->AddComponent<Rigidbody2D>();
    // This striker gets no guide and no fill, so its first step must cope with both being unset.
    auto* second = g->AddComponent<Striker_LevelCreator>();
    h->Step();
    EXPECT_EQ(g->GetComponent<SpriteRenderer>()->sprite().assetPath, "StrikerSprites/7");
    EXPECT_EQ(second->strikerSpriteStr, "7");
    EXPECT_EQ(Striker_LevelCreator::Instance(), striker) << "the first striker keeps the place";
}

} // namespace
