// Test mode: a real shot on the board being built, which never changes what Save writes and
// leaves the board as it was when the author goes back to editing.
#include "tests/game/editor/EditorFixture.h"

#include "engine/core/SceneManager.h"
#include "game/editor/Striker_LevelCreator.h"

using namespace editortest;
using engine::Vector3;

namespace {

// Goes in and out of test mode through the buttons the author would press, and checks the mode
// each time, so a missed tap is reported where it happens.
class TestShot : public Editor {
protected:
    void EnterTest() {
        ASSERT_TRUE(h().TapObject(kEdit + "/Top/Test"));
        ASSERT_TRUE(lc()->TestMode());
    }
    void LeaveTest() {
        ASSERT_TRUE(h().TapObject("EditorCanvas/TestControls/Top/Edit"));
        h().Step();
        ASSERT_FALSE(lc()->TestMode());
    }
    /// Pulls back from the striker by `pull` through the full-screen drag surface.
    void Shoot(engine::Vector2 pull) {
        // The drag starts from wherever the striker stands now, so it also works after the handle
        // has moved it. The shot goes the opposite way to the pull: pulling down by 2 sends the
        // striker up.
        Vector3 s = OnBoard("Striker")->transform().position();
        h().DragWorld(s, s + Vector3{pull.x, pull.y, 0}, 6);
    }
};

TEST_F(TestShot, ABrokenBlockComesBackAndSaveWritesTheBoardAsItWas) {
    Open();
    engine::GameObject* block = Add("BreakableObstacle");
    engine::GameObject* mover = Add("MovingObstacle");
    ASSERT_TRUE(block && mover);
    // Between the striker at -6 and the coin at -3, so a straight shot upwards meets the block
    // first.
    DragTo(*block, {0, -4.5f, 0});
    DragTo(*mover, {3, 4, 0});
    // Copied now, because the block is destroyed during the shot and its pointer must not be used
    // after that.
    const Vector3 blockAt = block->transform().position(), moverAt = mover->transform().position();
    lc()->Save();
    const std::string saved = Stored();

    EnterTest();
    EXPECT_TRUE(h().Find("InputCanvas/DragFromAnywhere"));
    EXPECT_FALSE(h().Find(kPalette + "Wall")) << "no palette in test mode";
    Shoot({0, -2});
    // Unlike the plain pointer, the Ref turns empty when its object is destroyed, so it can be
    // asked every frame.
    engine::Ref<engine::GameObject> gone = block;
    ASSERT_TRUE(h().StepUntil([&] { return !gone; }, 120)) << "the striker breaks the block";
    EXPECT_NE(mover->transform().position(), moverAt) << "obstacles run as in the game";
    // By now the block is gone and the mover has moved, yet Save must still write the board from
    // before the test.
    ASSERT_TRUE(h().TapObject("EditorCanvas/TestControls/Top/Save"));
    EXPECT_EQ(Stored(), saved);

    LeaveTest();
    // Looked up by name again, since the block that comes back is not the object that was broken.
    ASSERT_NE(OnBoard("BreakableObstacle"), nullptr);
    EXPECT_EQ(OnBoard("BreakableObstacle")->transform().position(), blockAt);
    EXPECT_EQ(OnBoard("MovingObstacle")->transform().position(), moverAt);
    EXPECT_EQ(OnBoard("Striker")->transform().position(), (Vector3{0, -6, 0}));
    EXPECT_EQ(OnBoard("Coin")->transform().position().xy(), (engine::Vector2{0, -3}));
    h().Step(5);
    EXPECT_EQ(OnBoard("MovingObstacle")->transform().position(), moverAt) << "stopped again";
    lc()->Save();
    EXPECT_EQ(Stored(), saved);
}

TEST_F(TestShot, ACoinLostToADestroyerWallIsThereAgainInEditMode) {
    Open();
    engine::GameObject* wall = Add("DestroyerWall");
    ASSERT_NE(wall, nullptr);
    DragTo(*wall, {0, 0.5f, 0});
    // Three times as wide, the wall also covers x = 1, where the striker and the coin are about to
    // be lined up.
    wall->transform().SetLocalScale({3, 1, 1});
    // The handle places the striker; the test shot returns it there.
    h().DragWorld({0, -7.45f, 0}, {1, -7.45f, 0}, 20);
    h().Step();
    ASSERT_NEAR(OnBoard("Striker")->transform().position().x, 1, 1e-3f);
    // Straight above the striker at x = 1, so an upward shot drives the coin into the wall.
    OnBoard("Coin")->transform().SetPosition({1, -3, Carrom::LevelCreatorObject::kEditorZ});
    h().Step();
    EnterTest();
    Shoot({0, -3});
    ASSERT_TRUE(h().StepUntil([&] { return OnBoard("Coin") == nullptr; }, 240)) << "the wall takes the coin";
    h().Step(60); // the striker follows it into the wall
    LeaveTest();
    h().Step();
    ASSERT_NE(OnBoard("Coin"), nullptr);
    ASSERT_NE(OnBoard("Striker"), nullptr);
    EXPECT_NEAR(OnBoard("Striker")->transform().position().x, 1, 1e-3f) << "where the handle put it";
    // The shared instance has to point at the striker now on the board, not at one lost to the
    // wall.
    EXPECT_EQ(Carrom::Striker_LevelCreator::Instance(), OnBoard("Striker")->GetComponent<Carrom::Striker_LevelCreator>());
    EXPECT_EQ(OnBoard("Coin")->transform().position().xy(), (engine::Vector2{1, -3}));
    // Index 2 is after Common and Striker; a coin simply added at the end would come after the
    // wall.
    EXPECT_EQ(Board()[2], "Coin") << "in its place among the fixed objects";
    lc()->Save();
    // The text stops after y, so the check does not depend on the depth.
    EXPECT_NE(Stored().find("\"Name\":\"Coin\",\"pos\":[1,-3,"), std::string::npos);
}

TEST_F(TestShot, PortalsThatCameWithALevelTeleportTheCoin) {
    Open();
    // Both kinds of portal, loaded from the store rather than placed from the palette.
    engine::Prefs::SetString(
        "JSON_STRING",
        "{\"Level1\":{\"Object0\":{\"Name\":\"Common\",\"pos\":[0,-1,0],\"scale\":[1,1,1],\"rot\":0},"
        "\"Object1\":{\"Name\":\"Striker\",\"pos\":[0,-6,0],\"scale\":[1,1,1],\"rot\":0},"
        "\"Object2\":{\"Name\":\"Coin\",\"pos\":[0,-3,0],\"scale\":[1,1,1],\"rot\":0},"
        "\"Object3\":{\"Name\":\"Target\",\"pos\":[-3,3,0],\"scale\":[1,1,1],\"rot\":0},"
        "\"Object4\":{\"Name\":\"Portal\",\"pos\":[0,-0.5,0],\"scale\":[1,1,1],\"rot\":0},"
        "\"Object5\":{\"Name\":\"Portal2\",\"pos\":[3,3,0],\"scale\":[1,1,1],\"rot\":0}}}");
    Reload();
    lc()->levelNo = "1";
    lc()->GO();
    h().Step();
    EnterTest();
    // The first portal is straight above the striker and the coin, so a pull straight down sends
    // the coin into it.
    Shoot({0, -3});
    // The coin starts at x = 0 and is pushed straight up, so passing x = 2 means it came out of
    // the second portal at x = 3.
    EXPECT_TRUE(h().StepUntil([&] { return OnBoard("Coin")->transform().position().x > 2; }, 240));
}

} // namespace
