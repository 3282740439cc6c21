// First-time help on the board: the drag hint of level 1 until the first shot ever, and the one
// line on the first portal and the first hoop level, found in the levels table.
#include "BoardFixture.h"

#include "engine/ui/Text.h"
#include "game/trickshot/LevelHints.h"

namespace boardtest {

class LevelHintsTest : public BoardTest {
protected:
    std::string Line() const {
        engine::GameObject* g = FindAny("/LevelCanvas/LevelPanel/HintText");
        if (!g || !g->activeInHierarchy()) return "";
        return g->GetComponent<engine::Text>()->text();
    }
    bool DragHintShown() const {
        engine::GameObject* g = FindAny("/Hints/DragHint");
        return g && g->activeInHierarchy();
    }
};

TEST_F(LevelHintsTest, LevelOneShowsHowToShootUntilTheFirstShotEver) {
    OpenLevel(1);
    h->Step(2);
    ASSERT_TRUE(DragHintShown());
    EXPECT_EQ(Line(), "Drag back from the striker, then let go");
    Vector3 at = Find("Striker")->transform().position();
    EXPECT_EQ(FindAny("/Hints/DragHint")->transform().position().xy(), at.xy()) << "the hint sits on the striker";

    Pull(at, {0, -3});
    h->Step(3);
    EXPECT_FALSE(DragHintShown()) << "gone once the shot is under way";
    EXPECT_EQ(Line(), "");
    EXPECT_TRUE(engine::Prefs::HasKey(Carrom::LevelHints::kFirstShotKey));

    // The next visit, and a new run on the same data, need no hint.
    OpenLevel(1);
    h->Step(2);
    EXPECT_FALSE(DragHintShown());
    EXPECT_EQ(Line(), "");
}

TEST_F(LevelHintsTest, TheFirstHoopAndTheFirstPortalLevelEachSayOneLine) {
    struct Case {
        int level;
        std::string line;
    };
    // The shipped table: the first hoop is on level 9, the first portal on level 26.
    for (const Case& c : {Case{9, "Pass the striker through every hoop first"}, Case{26, "A portal sends the coin out of its partner"},
                          Case{2, ""}, Case{10, ""}, Case{27, ""}}) {
        OpenLevel(c.level);
        h->Step(2);
        EXPECT_EQ(Line(), c.line) << "level " << c.level;
        EXPECT_FALSE(DragHintShown()) << "level " << c.level;
    }

    // Found by what the levels hold, not by number.
    engine::Json t = engine::Json::object();
    for (int n = 1; n <= 4; ++n) t["Level" + std::to_string(n)] = BasicLevel({0, -6, 0}, {0, 0, 0}, {0, 4, 0});
    t["Level2"]["Object4"] = Element("Portal2", {1, 1, 0});
    t["Level3"]["Object4"] = Element("Hoop", {1, 1, 0});
    t["Level4"]["Object4"] = Element("Hoop", {1, 1, 0});
    EXPECT_EQ(Carrom::LevelHints::HintFor(t, 2), "A portal sends the coin out of its partner");
    EXPECT_EQ(Carrom::LevelHints::HintFor(t, 3), "Pass the striker through every hoop first");
    EXPECT_EQ(Carrom::LevelHints::HintFor(t, 4), "");
}

} // namespace boardtest
