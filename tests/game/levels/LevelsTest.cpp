// The level loader on the real board scene: template choice, placement, early-level rings, the
// board theme, and the layout on squat and tall screens.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "game/hub/HomeSceneScript.h"
#include "game/trickshot/GameManager.h"
#include "game/trickshot/Levels.h"

using namespace engine;
using Carrom::GameManager;
using Carrom::HomeSceneScript;

namespace {

// Element 0 is named "Board" on purpose: the loader always takes "Common" for it.
const char* kTable = R"({
 "Level1":{"Object0":{"Name":"Board","pos":[0,-1,0],"scale":[1,1,1],"rot":0},
           "Object1":{"Name":"Striker","pos":[0,-6,0],"scale":[1,1,1],"rot":90},
           "Object2":{"Name":"Coin","pos":[2,3,0],"scale":[1,1,1],"rot":0},
           "Object3":{"Name":"Target","pos":[0,4,0],"scale":[1,1,1],"rot":0},
           "Object4":{"Name":"NoSuchTemplate","pos":[0,0,0],"scale":[1,1,1],"rot":0},
           "Object5":{"Name":"Wall","pos":{"x":1,"y":1,"z":0},"scale":[2,1,1],"rot":45.5}},
 "Level11":{"Object0":{"Name":"Common","pos":[0,-1,0],"scale":[1,1,1],"rot":0},
            "Object1":{"Name":"Target","pos":[0,4,0],"scale":[1,1,1],"rot":0},
            "Object2":{"Name":"Wall","pos":[0,0,0],"rot":0}}
})";

// Brings up a level as the game does: it enters through the home scene, where the hub lives, swaps
// the hub's level table for kTable and then loads the board scene. The harness is a member, so the
// scene lasts as long as the Board.
struct Board {
    engine::testing::Harness h;
    explicit Board(int w = 1080, int ht = 1920, int level = 1, std::string theme = "") : h(Options(w, ht)) {
        // The hub instance exists only after this first step, and the next line uses it.
        h.Step();
        HomeSceneScript* hub = HomeSceneScript::Instance();
        // Levels() returns a reference to the hub's own table, so the assignment replaces it for
        // the loader. The table, the theme and the level number must all be set before the board
        // scene loads, because the loader reads them then.
        hub->Levels() = *ParseObject(kTable, nullptr);
        if (!theme.empty()) Prefs::SetString("BOARD_SPRITE", theme);
        GameManager::levelNumber = level;
        SceneManager::LoadScene(2);
        h.Step(2);
    }
    // Static because the constructor calls it to build h, before any member exists.
    static engine::testing::HarnessOptions Options(int w, int ht) {
        engine::testing::HarnessOptions o;
        o.width = w;
        o.height = ht;
        o.scene = "HomeScene";
        return o;
    }
    // Returns a far-off position when the object or its RectTransform is missing, so a comparison
    // with a real anchor fails cleanly instead of dereferencing null.
    Vector2 Anchored(GameObject* g) {
        return g && g->GetComponent<RectTransform>() ? g->GetComponent<RectTransform>()->anchoredPosition() : Vector2{-1e9f, -1e9f};
    }
};

TEST(LevelsTest, BuildsEveryElementFromItsTemplateAtItsPlace) {
    Board b;
    // The number of entries in the table, not the highest level number: it holds only Level1 and
    // Level11.
    EXPECT_EQ(GameManager::noOfLevel, 2);
    ASSERT_NE(b.h.Find("Common"), nullptr) << "element 0 is always the board";
    EXPECT_EQ(b.h.Find("Board"), nullptr);
    EXPECT_NE(b.h.Find("Common/carromboard"), nullptr);

    GameObject* coin = b.h.Find("Coin");
    ASSERT_NE(coin, nullptr) << "copies take the template's own name";
    Vector3 p = coin->transform().position();
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 4) << "y + 1";
    // The table gives the striker a rotation of 90, so a 0 here shows the value is ignored.
    EXPECT_FLOAT_EQ(b.h.Find("Striker")->transform().rotation(), 0) << "the striker is never rotated";
    GameObject* wall = b.h.Find("Wall");
    // The wall is element 5 and comes after the unknown template in element 4, so finding it
    // proves that loading went on.
    ASSERT_NE(wall, nullptr) << "a missing template skips only its element";
    EXPECT_FLOAT_EQ(wall->transform().rotation(), 45.5f);
    EXPECT_EQ(wall->transform().localScale(), Vector3(2, 1, 1));
    // The table says y = 1, and the same shift by one unit applies to this form of position.
    EXPECT_EQ(wall->transform().position().xy(), Vector2(1, 2)) << "a {x,y,z} position reads too";
    EXPECT_TRUE(b.h.LogContains("Level1: element 4 names the template 'NoSuchTemplate'"));

    GameObject* target = b.h.Find("Target");
    EXPECT_EQ(target->transform().GetChild(0)->localScale(), Vector3(1.7f, 1.7f, 1)) << "levels 1-10 enlarge the rings";
    EXPECT_EQ(target->transform().GetChild(1)->localScale(), Vector3(1.1f, 1.1f, 1));
    EXPECT_EQ(b.h.Find("GameScaleParent")->transform().childCount(), 0) << "a 16:9 screen is neither squat nor tall";
}

TEST(LevelsTest, LaterLevelsKeepTheTemplateRingsAndAMissingScaleIsZero) {
    // Level 11 is the first one past the range with enlarged rings. Its wall has no "scale" key,
    // which the last check relies on.
    Board b(1080, 1920, 11);
    GameObject* target = b.h.Find("Target");
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target->transform().GetChild(0)->localScale(), Vector3(1.7f, 1.7f, 1));
    EXPECT_EQ(b.h.Find("Wall")->transform().localScale(), Vector3(0, 0, 0));
}

TEST(LevelsTest, EquippedThemeSkinsTheBoard) {
    Board b(1080, 1920, 1, "3");
    // The stored setting is the sprite's name within BoardSprites, so "3" gives BoardSprites/3.
    auto* sr = b.h.Find("Common/carromboard")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sr->sprite().assetPath, "BoardSprites/3");
}

TEST(LevelsTest, EveryShapeKeepsTheBoardsWorldAndPutsResetUnderTheBoard) {
    struct Case {
        int w, h;
        float cameraSize;
        Vector2 panel;
    };
    // The same far-off value that Anchored returns; here it marks the shapes whose panel position
    // is not checked.
    const Vector2 none{-1e9f, -1e9f};
    // A squat screen shows more of the table instead of shrinking the board.
    for (Case c : {Case{1536, 2048, 13.1072f, {0, -100}}, Case{1080, 2340, 15.9744f, {0, -200}},
                   Case{1000, 2100, 15.4829f, {0, -200}}, Case{1000, 1400, 13.1072f, none}, Case{1080, 1920, 13.1072f, none}}) {
        const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h);
        Board b(c.w, c.h);
        GameObject* parent = b.h.Find("GameScaleParent");
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->transform().childCount(), 0) << where;
        EXPECT_EQ(parent->transform().localScale(), Vector3(1, 1, 1)) << where;
        EXPECT_EQ(b.h.Find("Coin")->transform().lossyScale(), Vector3(1, 1, 1)) << where;
        ASSERT_NE(Camera::main(), nullptr);
        // The size is 7.3728 times height over width, but never below 13.1072. A 1080 x 2340
        // screen gives 7.3728 x 2.1667 = 15.9744; 1536 x 2048 would give 9.8304 and is held at
        // 13.1072.
        EXPECT_NEAR(Camera::main()->orthographicSize, c.cameraSize, 1e-3f) << where;

        auto* levels = b.h.Find("Levels")->GetComponent<Carrom::Levels>();
        if (c.panel.x > -1e8f) {
            EXPECT_EQ(b.Anchored(levels->levelPanel.get()), c.panel) << where;
        }
        // The reset button (hidden until a shot) sits between the banner and the board's edge.
        Rect reset = levels->resetButton->GetComponent<RectTransform>()->GetScreenRect();
        // The banner is 150 units high in a layout 1080 wide and scales with the screen width: on
        // a 1536 wide screen its top is at about 213 pixels.
        float bannerTop = 150.f * c.w / 1080.f;
        // The board is 14 units square around the origin, so its lower edge lies at y = -7.
        float boardBottom = Camera::main()->WorldToScreenPoint({0, -7, 0}).y;
        EXPECT_NEAR(reset.center().y, (bannerTop + boardBottom) / 2, 1.f) << where;
        // A right centre is not enough: a button taller than the gap would still pass the check
        // above while covering the banner or the board.
        EXPECT_GT(reset.y, bannerTop) << where;
        EXPECT_LT(reset.yMax(), boardBottom) << where;
    }
}

} // namespace
