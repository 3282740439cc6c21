// A four-player evening through the real screens: home → the classic button → names typed into
// the panel → the four-player start → shots by every side → a foul → the queen covered → victory
// → replay → home.
#include "ClassicFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"

namespace classictest {

TEST_F(ClassicTest, FourPlayerJourney) {
    ASSERT_TRUE(h->TapObject("/ClassicCanvas/ClassicButton"));
    h->Step();
    const char* names[] = {"Asha", "Ben", "Chen", "Dara"};
    for (int i = 0; i < 4; ++i) {
        const std::string path = "/ClassicCanvas/ClassicPanel/Panel/Name_" + std::to_string(i + 2);
        ASSERT_TRUE(h->TapObject(path));
        Board::Any(path)->GetComponent<engine::InputField>()->SetTextWithoutNotify("");
        engine::Input::Text(names[i]);
        h->Step();
        engine::Input::KeyDown(engine::KeyCode::Return);
        h->Step();
        engine::Input::KeyUp(engine::KeyCode::Return);
    }
    ASSERT_TRUE(h->TapObject("/ClassicCanvas/ClassicPanel/Panel/FourPlayerStart"));
    h->Step(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "Gameplay 1");
    striker* m = b.match();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Board::TextOf("/MatchCanvas/BottomBar/Name0"), "Asha");
    EXPECT_EQ(Board::TextOf("/MatchCanvas/BottomBar/Name3"), "Dara");

    // The break, then a shot by whoever is on turn from a new place on their baseline.
    b.Slide(0.4f);
    b.Shoot({0, 1}, 2.4f);
    ASSERT_TRUE(b.Settle());
    engine::Slider* s = m->SideSlider();
    b.Slide(0.5f * (s->minValue() + s->maxValue()) - 1.f);
    QuietShot();
    ASSERT_TRUE(b.Settle());

    // A foul: the striker follows a coin into a pocket; the sign plays, the turn passes.
    const int before = m->index;
    QuietShot();
    h->Step(2);
    m->transform().SetPosition({-6.08f, 6.08f, 0});
    h->Step(5);
    EXPECT_TRUE(Board::Shown("/FoulSign"));
    ASSERT_TRUE(b.Settle());
    EXPECT_NE(m->index, before);
    EXPECT_FALSE(Board::Shown("/FoulSign"));

    // The side on turn pockets the queen and one of its coins: covered.
    const bool blackSide = m->player;
    const std::string own = blackSide ? "black" : "white";
    QuietShot();
    h->Step(2);
    Board::Drop("Queen", 0);
    for (auto& p : m->boardPieces)
        if (p->CompareTag(own) && p->activeSelf()) {
            Board::Drop(p->name(), 1);
            break;
        }
    ASSERT_TRUE(b.Settle());
    ASSERT_TRUE(m->isKingCovered);
    EXPECT_TRUE((blackSide ? m->blackQueenPiecePocketed : m->whiteQueenPiecePocketed)->activeSelf());
    EXPECT_TRUE(Board::Shown(blackSide ? "/MatchCanvas/TopBar/Score/BlackQueen" : "/MatchCanvas/TopBar/Score/WhiteQueen"));

    // It keeps the turn and clears its coins, a few a shot.
    while (m->phase() != striker::Phase::Won) {
        ASSERT_EQ(m->player, blackSide);
        QuietShot();
        h->Step(2);
        int n = 0;
        for (auto& p : m->boardPieces)
            if (p->CompareTag(own) && p->activeSelf() && n < 3) Board::Drop(p->name(), n++);
        ASSERT_TRUE(b.Settle());
    }
    EXPECT_EQ(Board::TextOf("/Popups/GameOver/Panel/Winner"), blackSide ? "Ben Dara" : "Asha Chen");

    ASSERT_TRUE(h->TapObject("/Popups/GameOver/Panel/ReplayButton"));
    h->Step(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "Gameplay 1");
    EXPECT_EQ(Board::TextOf("/MatchCanvas/TopBar/Name2"), "Chen");
    EXPECT_EQ(b.match()->shotsJudged(), 0);
    h->PressBack(); // before the first shot: straight home
    h->Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "HomeScene");
    EXPECT_TRUE(Board::Any("/ClassicCanvas/ClassicButton")->activeInHierarchy());
}

} // namespace classictest
