// Aiming and shooting through the board's drag surface, with the board camera 20 units in front
// of the board plane: the drag limit, the fire threshold, the power bar, the guide, the input
// lock during a shot, the miss reload and the equipped striker picture.
#include "BoardFixture.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"

namespace boardtest {

namespace {
// Coin far from the striker's path, so a shot straight up never moves it.
engine::Json QuietLevel() { return BasicLevel({0, -6, 0}, {-5, 4, 0}, {-4, 4, 0}); }
} // namespace

TEST_F(BoardTest, DragIsLimitedPerAxisAndDrivesTheBarAndTheGuide) {
    Open(Table(QuietLevel()));
    Carrom::Striker* s = striker();
    ASSERT_NE(s, nullptr);
    const Vector3 at = Find("Striker")->transform().position();
    struct Case {
        Vector2 drag;
        Vector3 diff;
        float bar;
        float guide; // degrees, as the transform keeps them (0..360)
    };
    const float l1 = std::sqrt(49.f + 9.f + 400.f), l2 = std::sqrt(498.f);
    for (const Case& c : {Case{{10, -3}, {7, -3, -20}, 1 - 7 * l1 * 0.005f, 360 - 23.1986f},
                          Case{{7, 7}, {7, 7, -20}, 1 - 7 * l2 * 0.005f, 45},
                          Case{{0, -2}, {0, -2, -20}, 1 - 2 * std::sqrt(404.f) * 0.005f, 270}}) {
        Pull(at, c.drag, 8); // drag and release; the values stay as the last drag event left them
        EXPECT_NEAR(s->diff.x, c.diff.x, 0.02f) << c.drag.ToString();
        EXPECT_NEAR(s->diff.y, c.diff.y, 0.02f) << c.drag.ToString();
        EXPECT_FLOAT_EQ(s->diff.z, -20.f);
        EXPECT_NEAR(s->filler_Scale.x, c.bar, 2e-3f) << c.drag.ToString();
        EXPECT_NEAR(s->filler->transform().localScale().x, c.bar, 2e-3f);
        EXPECT_NEAR(s->dottedLine->transform().localRotation(), c.guide, 0.1f) << c.drag.ToString();
        EXPECT_FALSE(s->dottedLine->activeSelf()) << "the guide hides on release";
        OpenLevel(1);
        s = striker();
    }
    EXPECT_FLOAT_EQ(s->SetDiff(-9), -7.f);
    EXPECT_FLOAT_EQ(s->SetDiff(3.5f), 3.5f);
}

TEST_F(BoardTest, ReleaseFiresOppositeToTheDragOnlyPastTheThreshold) {
    Open(Table(QuietLevel()));
    const Vector3 at = Find("Striker")->transform().position();
    // With diff.z = -20 the planar drag must reach √0.5 ≈ 0.7071.
    for (float len : {0.69f, 0.72f}) {
        OpenLevel(1);
        h->DragWorld(at, {at.x, at.y - len, 0}, 6, false);
        EXPECT_TRUE(striker()->dottedLine->activeSelf()) << "shown while dragging";
        h->Release();
        h->Step();
        Vector2 v = Body("Striker")->velocity();
        if (len < 0.7071f) {
            EXPECT_EQ(v.sqrMagnitude(), 0.f) << len;
            EXPECT_FALSE(striker()->onUp);
        } else {
            // A drag straight down fires straight up: impulse 350 · len for one 1/60 s step on the
            // striker's mass, less a step of its drag and table friction.
            const auto* rb = Body("Striker");
            EXPECT_NEAR(v.x, 0.f, 1e-3f);
            EXPECT_NEAR(v.y, 350.f * len / 60.f / rb->mass() / (1 + rb->linearDrag() / 60.f) - rb->tableFriction() / 60.f, 0.15f);
            EXPECT_TRUE(striker()->onUp);
        }
        EXPECT_FALSE(striker()->dottedLine->activeSelf());
    }
}

TEST_F(BoardTest, AShotLocksInputShowsResetAndAMissReloadsTheLevel) {
    Open(Table(QuietLevel()));
    Carrom::Striker* first = striker();
    const Vector3 at = Find("Striker")->transform().position();
    Pull(at, {0, -1.2f});
    ASSERT_TRUE(first->onUp);
    engine::GameObject* reset = FindAny("/LevelCanvas/ResetButton");
    EXPECT_TRUE(reset->activeSelf()) << "shown while the striker moves";
    for (engine::GameObject* nav : {hub()->NextLevelButton.get(), hub()->PreviousLevelButton.get()})
        if (nav) {
            EXPECT_FALSE(nav->GetComponent<engine::Button>()->interactable());
        }

    // A second drag while it moves is not passed on.
    Vector3 diffBefore = first->diff;
    Pull(Find("Striker")->transform().position(), {3, 3});
    EXPECT_EQ(first->diff, diffBefore);

    // It comes to rest without having touched the coin: a fresh level with an open striker.
    ASSERT_TRUE(h->StepUntil([&] { return striker() != first; }, 600));
    h->Step();
    EXPECT_FALSE(striker()->onUp);
    EXPECT_FALSE(Carrom::GameManager::striker);
    EXPECT_EQ(Find("Coin")->transform().position().xy(), (Vector2{-5, 5}));
}

TEST_F(BoardTest, AGentleHitThatStopsTheStrikerDeadStillCountsAsAShot) {
    // The coin just above the striker: the striker gives most of its speed to the coin and is at
    // rest in the very frame the coin starts to move.
    // Box2D makes contacts slower than 1 unit/s inelastic, so the slowest speed is the one that
    // still reaches the coin above that after the table's friction.
    for (float speed : {1.5f, 2.f, 3.f}) {
        Open(Table(BasicLevel({0, -4, 0}, {0, -3, 0}, {4, 5, 0})));
        const void* board = boardId();
        Body("Striker")->SetVelocity({0, speed});
        bool coinMoved = false;
        for (int f = 0; f < 30 && boardId() == board; ++f) {
            h->Step();
            if (Body("Coin") && Body("Coin")->velocity().sqrMagnitude() > 0.2f) coinMoved = true;
        }
        ASSERT_TRUE(coinMoved) << speed;
        EXPECT_EQ(boardId(), board) << speed << ": the level restarted while the coin was moving";
        EXPECT_TRUE(Carrom::GameManager::striker) << speed;
    }
}

TEST_F(BoardTest, ResetButtonReloadsTheBoardWithItsSound) {
    Open(Table(QuietLevel()));
    Carrom::Striker* first = striker();
    Pull(Find("Striker")->transform().position(), {0, -7});
    ASSERT_TRUE(h->TapObject("/LevelCanvas/ResetButton"));
    h->Step();
    EXPECT_NE(striker(), first);
    bool sounded = false;
    for (const auto& p : engine::Audio::Log()) sounded |= p.clip == "ShopButton";
    EXPECT_TRUE(sounded);
}

TEST_F(BoardTest, EquippedStrikerPictureReplacesTheTemplatesOnlyWhenSet) {
    Open(Table(QuietLevel()));
    auto picture = [&] { return Find("Striker")->GetComponent<engine::SpriteRenderer>()->sprite().assetPath; };
    EXPECT_EQ(picture(), "StrikerSprites/1");
    engine::Prefs::SetString("STRIKER_SPRITE", "7");
    OpenLevel(1);
    EXPECT_EQ(picture(), "StrikerSprites/7");
    EXPECT_EQ(striker()->strikerSpriteStr, "7");
}

} // namespace boardtest
