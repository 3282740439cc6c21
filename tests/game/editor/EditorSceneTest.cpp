// The editor scene through its own screen: the palette, taps and drags on board objects, the
// behaviour panel, saving, navigation through the saved levels and the test shot.
#include <cmath>

#include "tests/game/editor/EditorFixture.h"

#include "engine/data/Assets.h"
#include "engine/data/Json.h"
#include "engine/input/Input.h"
#include "engine/storage/Files.h"
#include "engine/ui/Text.h"
#include "game/editor/MovingObstacle_LevelCreator.h"
#include "game/editor/Portal_LevelCreator.h"
#include "game/editor/Striker_LevelCreator.h"

using namespace editortest;
using engine::Vector3;

namespace {

// The scene's own board saved as it opens: the four fixed objects in their order and places.
const std::string kEmptyBoard =
    "{\"Object0\":{\"Name\":\"Common\",\"pos\":[0,-1,1],\"scale\":[1,1,1],\"rot\":0},"
    "\"Object1\":{\"Name\":\"Striker\",\"pos\":[0,-6,0],\"scale\":[1,1,1],\"rot\":0},"
    "\"Object2\":{\"Name\":\"Coin\",\"pos\":[0,-3,-9.10000038146973],\"scale\":[1,1,1],\"rot\":0},"
    "\"Object3\":{\"Name\":\"Target\",\"pos\":[0,2,-9.10000038146973],\"scale\":[1,1,1],\"rot\":0}}";

// Ten objects go in through the palette, the same way a press on its entries would add them. The
// two portal kinds must differ in portalBool: set on Portal, clear on Portal2.
TEST_F(Editor, PaletteAddsItsObjectsAndOnlyAPalettePortalLooksForPartners) {
    Open();
    EXPECT_EQ(Board(), (std::vector<std::string>{"Common", "Striker", "Coin", "Target"}));
    for (const char* name : {"Wall", "WallL", "WallT", "DestroyerWall", "BreakableObstacle", "MovingObstacle",
                             "RotatingObstacle", "Hoop", "Portal", "Portal2"})
        ASSERT_NE(Add(name), nullptr) << name;
    // Four fixed objects plus ten added make 14. New objects go to the end in the order they were
    // added, so index 4 is the first one (Wall) and index 13 the last (Portal2).
    EXPECT_EQ(Board().size(), 14u);
    EXPECT_EQ(Board()[4], "Wall");
    EXPECT_EQ(Board()[13], "Portal2");
    EXPECT_TRUE(OnBoard("Portal")->GetComponent<Carrom::Portal_LevelCreator>()->portalBool);
    EXPECT_FALSE(OnBoard("Portal2")->GetComponent<Carrom::Portal_LevelCreator>()->portalBool);
    // Added objects share one depth, kEditorZ; the drag and save tests below count on it staying
    // the same.
    EXPECT_EQ(OnBoard("Wall")->transform().position().z, Carrom::LevelCreatorObject::kEditorZ);
    EXPECT_EQ(lc()->AddFromPalette("Coin"), nullptr) << "the fixed objects are not in the palette";
}

// What separates a tap from a drag or a long press is how long the finger stays down, so the same
// wall is tried with each of the three.
TEST_F(Editor, AQuickTapOpensThePanelAndALongPressDoesNot) {
    Open();
    engine::GameObject* wall = Add("Wall");
    ASSERT_NE(wall, nullptr);
    DragTo(*wall, {2, 3, 0});
    EXPECT_NEAR(wall->transform().position().x, 2, 1e-3f);
    EXPECT_NEAR(wall->transform().position().y, 3, 1e-3f);
    EXPECT_FALSE(PanelOpen()) << "a drag of half a second is no tap";

    TapOn(*wall);
    ASSERT_TRUE(PanelOpen());
    // The panel's buttons act on the object held in lco, so it has to be the tapped wall and not
    // merely some object.
    EXPECT_EQ(lc()->BehaviourPanel->lco.get(), wall->GetComponent<Carrom::LevelCreatorObject>());
    EXPECT_FALSE(lc()->palette()->activeSelf()) << "the panel takes the palette's place";
    Panel("Close");
    h().Step();
    EXPECT_FALSE(PanelOpen());

    // The screen point is worked out from where the wall is now, after the drag, so the press
    // really lands on it.
    engine::Vector2 at = h().WorldToScreen(wall->transform().position());
    h().Press(at);
    // The finger rests for 20 frames without moving. Only the length of the press can keep the
    // panel shut here, since there is no travel that could make it a drag.
    h().Step(20);
    h().Release();
    h().Step(2);
    EXPECT_FALSE(PanelOpen());
}

// Bigger and Smaller only choose the direction and leave the scale alone; the ScaleUI buttons then
// change their axis by 0.5 from whatever the scale is at that moment.
TEST_F(Editor, PanelScalesFromTheCurrentScaleWithAFloorAndRotatesInSteps) {
    Open();
    engine::GameObject* wall = Add("Wall");
    ASSERT_NE(wall, nullptr);
    DragTo(*wall, {-2, 3, 0});
    TapOn(*wall);
    ASSERT_TRUE(PanelOpen());
    struct Step {
        const char* button;
        Vector3 scale;
    };
    // Growing, x goes 1, 1.5, 2, then y reaches 1.5, and XY adds 0.5 to both for 2.5 and 2.
    // Shrinking, x goes 2, 1.5, 1, 0.5. The next step would give 0, so it stops at 0.25, and a
    // further press leaves it there. These values are exact in binary, which is why the vectors
    // can be compared with EXPECT_EQ.
    for (const Step& s : {Step{"Bigger", {1, 1, 1}}, Step{"ScaleUI/X", {1.5f, 1, 1}}, Step{"ScaleUI/X", {2, 1, 1}},
                          Step{"ScaleUI/Y", {2, 1.5f, 1}}, Step{"ScaleUI/XY", {2.5f, 2, 1}}, Step{"Smaller", {2.5f, 2, 1}},
                          Step{"ScaleUI/X", {2, 2, 1}}, Step{"ScaleUI/X", {1.5f, 2, 1}}, Step{"ScaleUI/X", {1, 2, 1}},
                          Step{"ScaleUI/X", {0.5f, 2, 1}}, Step{"ScaleUI/X", {0.25f, 2, 1}}, Step{"ScaleUI/X", {0.25f, 2, 1}}}) {
        Panel(s.button);
        EXPECT_EQ(wall->transform().localScale(), s.scale) << s.button;
    }
    // One press turns the wall by 45 degrees, so four make 180.
    for (int i = 0; i < 4; ++i) Panel("Rotate");
    EXPECT_FLOAT_EQ(wall->transform().rotation(), 180);
    // Reset has to undo both kinds of change at once: the scale is (0.25, 2, 1) and the rotation
    // 180 when it is pressed.
    Panel("Reset");
    EXPECT_EQ(wall->transform().localScale(), (Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(wall->transform().rotation(), 0);
}

// In scale mode a drag changes the scale by a tenth of the distance travelled in world units, each
// axis on its own.
TEST_F(Editor, AScaleDragFollowsTheFingersTravel) {
    Open();
    engine::GameObject* wall = Add("Wall");
    ASSERT_NE(wall, nullptr);
    DragTo(*wall, {-3, 2, 0});
    TapOn(*wall);
    // The mode chosen here outlives the panel: after Close, a drag that starts on the wall scales
    // it instead of moving it.
    Panel("Scale");
    Panel("Close");
    h().DragWorld({-3, 2, 0}, {2, -3, 0}, 20);
    h().Step();
    // The finger went 5 to the right and 5 down, so x becomes 1 + 0.5 = 1.5 and y becomes 1 - 0.5
    // = 0.5.
    EXPECT_NEAR(wall->transform().localScale().x, 1.5f, 1e-3f);
    EXPECT_NEAR(wall->transform().localScale().y, 0.5f, 1e-3f);
    EXPECT_NEAR(wall->transform().position().x, -3, 1e-3f) << "scaling does not move it";
    // From 0.5 another 6 units down would pass zero: the floor holds.
    h().DragWorld({-3, 2, 0}, {-3, -4, 0}, 20);
    h().Step();
    // Six units down would take off 0.6 and leave -0.1, which would flip the wall, so the scale is
    // held at kMinScale.
    EXPECT_FLOAT_EQ(wall->transform().localScale().y, Carrom::LevelCreatorObject::kMinScale);
}

// A started obstacle moves on screen while the author is still editing. Saving must use the place
// and angle it was given, not wherever the animation has carried it.
TEST_F(Editor, StartedObstaclesAreSavedWhereTheAuthorPutThem) {
    Open();
    engine::GameObject* mover = Add("MovingObstacle");
    engine::GameObject* rotor = Add("RotatingObstacle");
    ASSERT_TRUE(mover && rotor);
    DragTo(*mover, {3, 4, 0});
    DragTo(*rotor, {-2, -1, 0});
    // Both positions are copied before Start, because from then on the transforms no longer show
    // what the author chose.
    const Vector3 dragged = mover->transform().position(), turned = rotor->transform().position();
    EXPECT_NEAR(dragged.x, 3, 1e-3f);
    EXPECT_FLOAT_EQ(dragged.z, Carrom::LevelCreatorObject::kEditorZ);
    TapOn(*rotor);
    // The turn to 45 comes before Start, so the saved angle can be told apart from the spin that
    // is added to it.
    Panel("Rotate");
    Panel("Start");
    Panel("Start"); // twice: still one degree a frame
    TapOn(*mover);
    Panel("Start");
    Panel("Start");
    h().Step(2);
    // The reference values are read once both obstacles are running, so the differences below
    // cover exactly ten frames.
    float x0 = mover->transform().position().x, r0 = rotor->transform().rotation();
    h().Step(10);
    // Ten frames at 0.05 make 0.5; if the second Start counted as well it would be 1. The absolute
    // value is taken because the mover may be heading either way.
    EXPECT_NEAR(std::abs(mover->transform().position().x - x0), 0.5f, 1e-3f) << "0.05 a frame, from " << x0 << " to " << mover->transform().position().x;
    EXPECT_NEAR(rotor->transform().rotation() - r0, 10, 1e-3f) << "1 degree a frame";
    EXPECT_FLOAT_EQ(mover->transform().position().z, Carrom::LevelCreatorObject::kEditorZ);

    auto entries = lc()->BoardEntries();
    ASSERT_TRUE(entries);
    // Four fixed objects come first, so the mover is entry 4 and the rotor entry 5, in the order
    // they were added.
    ASSERT_EQ(entries->size(), 6u);
    // The mover is half a unit or so away by now, yet the entry still holds the dragged position,
    // compared exactly.
    EXPECT_EQ((*entries)[4].pos, dragged);
    EXPECT_EQ((*entries)[5].pos, turned);
    EXPECT_FLOAT_EQ((*entries)[5].rot, 45);

    // The mover was the last object tapped, so the panel still belongs to it and Reset acts on the
    // mover, not on the rotor.
    Panel("Reset");
    Vector3 stopped = mover->transform().position();
    h().Step(5);
    EXPECT_EQ(mover->transform().position(), stopped) << "Reset stops it";
}

// The direction of travel depends on the rotation being exactly 180: at 179.9 the obstacle still
// runs sideways.
TEST_F(Editor, AMovingObstacleTurnedExactlyHalfWayMovesUpAndDown) {
    Open();
    for (float rot : {180.f, 179.9f}) {
        engine::GameObject* mover = Add("MovingObstacle");
        ASSERT_NE(mover, nullptr);
        // The angle is set on the transform, since the panel's steps of 45 degrees could never
        // reach 179.9.
        mover->transform().SetRotation(rot);
        mover->GetComponent<Carrom::LevelCreatorObject>()->startActionFlag = true;
        h().Step(2);
        Vector3 a = mover->transform().position();
        // Four frames at 0.05 give 0.2 of travel, well over the 0.1 asked for, while the other
        // axis must not change at all.
        h().Step(4);
        Vector3 b = mover->transform().position();
        if (rot == 180.f) EXPECT_TRUE(std::abs(b.y - a.y) > 0.1f && b.x == a.x) << rot;
        else EXPECT_TRUE(std::abs(b.x - a.x) > 0.1f && b.y == a.y) << rot;
    }
}

// The store is followed through its whole life: first save, replacing save, a second level, a
// refused clear, a real clear, and a save that starts from the chosen number.
TEST_F(Editor, SaveAppendsThenReplacesAndKeepsTheBoardAndWhatWasTyped) {
    Open();
    lc()->stringToEdit = "alice";
    ASSERT_TRUE(h().TapObject(kEdit + "/Top/Save"));
    EXPECT_EQ(Stored(), "{\"Level1\":" + kEmptyBoard + "}");
    // LEVEL_NO is the number the next new level will get, while sLevelNo is the level now being
    // edited, so after the first save they are 2 and 1.
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL_NO"), 2);
    EXPECT_EQ(lc()->sLevelNo, 1);

    engine::GameObject* wall = Add("Wall");
    ASSERT_NE(wall, nullptr);
    DragTo(*wall, {1.5f, 0.5f, 0});
    ASSERT_TRUE(h().TapObject(kEdit + "/Top/Save"));
    auto table = engine::ParseObject(Stored());
    ASSERT_TRUE(table);
    EXPECT_EQ(engine::MemberCount(*table), 1u) << "the level being edited is replaced";
    // The four fixed objects and the wall. LEVEL_NO stays at 2 because a replacing save uses up no
    // number.
    EXPECT_EQ(engine::MemberCount((*table)["Level1"]), 5u);
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL_NO"), 2);
    EXPECT_NE(OnBoard("Wall"), nullptr) << "the board stays on screen";
    EXPECT_EQ(lc()->stringToEdit, "alice");

    ASSERT_TRUE(h().TapObject(kEdit + "/Top/New"));
    h().Step(2);
    EXPECT_EQ(Board().size(), 4u);
    EXPECT_EQ(lc()->stringToEdit, "alice") << "a new level keeps the typed names";
    ASSERT_TRUE(h().TapObject(kEdit + "/Top/Save"));
    // The 11 is the ten characters of ,"Level2": plus the closing brace, so the substring is the
    // whole tail of the store from that comma on.
    EXPECT_EQ(Stored().substr(Stored().size() - kEmptyBoard.size() - 11), ",\"Level2\":" + kEmptyBoard + "}");

    // Cleared with the start number 5, the next level is Level5; a start below 1 is refused.
    lc()->startLevel = "0";
    // The refusal has to come before anything is emptied: the store must still hold both levels
    // afterwards.
    ASSERT_TRUE(h().TapObject(kEdit + "/Top/Clear"));
    EXPECT_TRUE(Told("start number"));
    EXPECT_FALSE(Stored().empty());
    lc()->startLevel = "5";
    ASSERT_TRUE(h().TapObject(kEdit + "/Top/Clear"));
    h().Step(2);
    // The old levels are not lost: they go to a backup file, and the message names that file to
    // the author.
    EXPECT_EQ(Stored(), "");
    EXPECT_TRUE(Told("editor-backups/levels-1.json"));
    EXPECT_TRUE(engine::Files::Exists("editor-backups/levels-1.json"));
    ASSERT_TRUE(h().TapObject(kEdit + "/Top/Save"));
    EXPECT_EQ(Stored(), "{\"Level5\":" + kEmptyBoard + "}");
    // Numbering goes on from the start number, so saving Level5 makes 6 the next one.
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL_NO"), 6);
}

// A store of Level5 and Level7, each a board with its coin at a different x.
std::string TwoLevels() {
    // The coin's x is the level number divided by five (5 gives 1, 7 gives 1.4), so the navigation
    // test can work out which board it should see.
    auto level = [](float x) {
        return "{\"Object0\":{\"Name\":\"Common\",\"pos\":[0,-1,0],\"scale\":[1,1,1],\"rot\":0},"
               "\"Object1\":{\"Name\":\"Striker\",\"pos\":[0,-6,0],\"scale\":[1,1,1],\"rot\":0},"
               "\"Object2\":{\"Name\":\"Coin\",\"pos\":[" +
               engine::FormatNumber(x) +
               ",-3,0],\"scale\":[1,1,1],\"rot\":0},"
               "\"Object3\":{\"Name\":\"Target\",\"pos\":[0,2,0],\"scale\":[1,1,1],\"rot\":0},"
               "\"Object4\":{\"Name\":\"Wall\",\"pos\":[0,0,0],\"scale\":[2,1,1],\"rot\":90}}";
    };
    return "{\"Level5\":" + level(1) + ",\"Level7\":" + level(1.4f) + "}";
}

// The keys have a gap at 6, so a step that merely added or took away one would land on a level
// that does not exist.
TEST_F(Editor, NavigationAndGoFollowTheStoresOwnKeys) {
    Open();
    engine::Prefs::SetString("JSON_STRING", TwoLevels());
    Reload();
    // Looks the coin up at each call, so it reads the board shown now and not a pointer kept from
    // before a level change.
    auto coinX = [&] { return OnBoard("Coin")->transform().position().x; };
    struct Move {
        const char* button;
        int level;
    };
    // Forward on the last level and Backward on the first one stay where they are instead of
    // wrapping round.
    for (const Move& m : {Move{"Forward", 5}, Move{"Forward", 7}, Move{"Forward", 7}, Move{"Backward", 5}, Move{"Backward", 5}}) {
        ASSERT_TRUE(h().TapObject(kEdit + "/Top/" + m.button));
        h().Step();
        EXPECT_EQ(lc()->sLevelNo, m.level) << m.button;
        EXPECT_FLOAT_EQ(coinX(), m.level / 5.f);
        EXPECT_EQ(lc()->levelText->text(), "Level" + std::to_string(m.level));
    }
    // The moves end on Level5, whose wall was stored with scale 2 and rotation 90.
    EXPECT_EQ(Board().size(), 5u);
    EXPECT_FLOAT_EQ(OnBoard("Wall")->transform().rotation(), 90);
    EXPECT_EQ(OnBoard("Wall")->transform().localScale(), (Vector3{2, 1, 1}));

    // None of these is a key of the store: 6 falls in the gap, 8 is past the end, and the others
    // are not level numbers at all.
    for (const char* typed : {"0", "abc", "-2", "6", "8"}) {
        lc()->levelNo = typed;
        ASSERT_TRUE(h().TapObject(kEdit + "/Top/GO"));
        h().Step();
        EXPECT_EQ(lc()->sLevelNo, 5) << typed;
        EXPECT_FLOAT_EQ(coinX(), 1) << "the board stays for " << typed;
        EXPECT_FALSE(Toasts().empty()) << "the author is told why, for " << typed;
    }
    // The number typed is the level's key and not its place in the list: 7 works although the
    // store has only two levels.
    lc()->levelNo = "7";
    ASSERT_TRUE(h().TapObject(kEdit + "/Top/GO"));
    h().Step();
    EXPECT_FLOAT_EQ(coinX(), 1.4f);
}

TEST_F(Editor, TypingIntoTheOverlayFieldsReachesTheirTexts) {
    Open({}, 1080, 1920, true); // the fields live in the drawn frame's GUI pass
    ASSERT_TRUE(h().TapObject(kEdit + "/Top/LevelNoField"));
    // The backspace gets a frame of its own before the digits arrive, so the field must end up
    // holding exactly 12 with nothing left in front.
    engine::Input::KeyDown(engine::KeyCode::Backspace);
    h().Step();
    engine::Input::KeyUp(engine::KeyCode::Backspace);
    engine::Input::Text("12");
    h().Step();
    EXPECT_EQ(lc()->levelNo, "12");
}

TEST_F(Editor, ShippedLevelsOpenWithTheirFixedObjectsTakenByName) {
    Open();
    // Level45 lists two hoops before its coin and target.
    auto text = engine::Assets::LoadText("JSONText/carrom_json");
    ASSERT_TRUE(text);
    auto table = engine::ParseObject(*text);
    ASSERT_TRUE(table);
    // The shipped level is copied under the key Level1 in a store of its own, so GO can reach it
    // by typing 1.
    engine::Json one = engine::Json::object();
    one["Level1"] = (*table)["Level45"];
    engine::Prefs::SetString("JSON_STRING", engine::WriteCompact(one));
    Reload();
    lc()->levelNo = "1";
    ASSERT_TRUE(h().TapObject(kEdit + "/Top/GO"));
    h().Step();
    const engine::Json& level = (*table)["Level45"];
    // The fixed objects listed in the level must be matched with those already on the board;
    // adding them a second time would make the counts differ.
    EXPECT_EQ(Board().size(), engine::MemberCount(level));
    // Taken by index instead of by name, entries 2 and 3 could be hoops, and the coin and target
    // would end up in their places. Only x and y are compared because the depth is the editor's
    // own.
    EXPECT_EQ(OnBoard("Coin")->transform().position().xy(), (engine::Vector2{-0.4f, 0}));
    EXPECT_EQ(OnBoard("Target")->transform().position().xy(), (engine::Vector2{3, 3.5f}));
    EXPECT_NE(OnBoard("Hoop", 1), nullptr);
    // Saved again, every object of the shipped level is there once.
    lc()->SaveJson(1);
    auto saved = engine::ParseObject(Stored());
    ASSERT_TRUE(saved);
    EXPECT_EQ(engine::MemberCount((*saved)["Level1"]), engine::MemberCount(level));
}

} // namespace
