// Leaving and replaying a match: the back key and the board's back button before and after the
// first shot and under each popup, the exit popup's buttons, and replay.
#include "ClassicFixture.h"

#include "engine/platform/Application.h"

namespace classictest {

namespace {
std::string Scene() { return engine::SceneManager::GetActiveScene()->name(); }
} // namespace

// No shot has been judged yet, so back skips the exit popup and the scene is already home two
// steps later. The event label follows the player count given to Open, here four.
TEST_F(ClassicTest, BackBeforeTheFirstShotLeavesAtOnce) {
    Open(4);
    h->PressBack();
    h->Step(2);
    EXPECT_EQ(Scene(), "HomeScene");
    EXPECT_TRUE(HasEvent("Carrom Game Exited", "Carrom4Player Mode"));
    EXPECT_EQ(Calls("ads", "ShowInterstitialAd"), 1);
    EXPECT_GE(Calls("ads", "HideBannerAd"), 1);
    EXPECT_GE(Played("HomeButton"), 1);
    // The board's own back button does the same.
    Open(2);
    // The exact interstitial count was checked before this second exit, so an ad shown here cannot
    // upset it.
    ASSERT_TRUE(h->TapObject("/MatchCanvas/TopBar/BackButton"));
    h->Step(2);
    EXPECT_EQ(Scene(), "HomeScene");
}

TEST_F(ClassicTest, AfterTheFirstShotBackAsksFirst) {
    Open(2);
    QuietShot();
    ASSERT_TRUE(b.Settle());
    h->PressBack();
    EXPECT_TRUE(Board::Shown("/Popups/ExitPopUp"));
    EXPECT_TRUE(Board::Shown("/Popups/ExitPopUp/Panel/MoreApps"));
    EXPECT_FALSE(Board::Shown("/Popups/ExitPopUp/Panel/NativeAd"));
    // The popup lies over the board: a press on the placement striker does not aim.
    b.Pull({0, -1.5f});
    // A pull that reached the striker would have moved the phase on from Placing.
    EXPECT_EQ(b.match()->phase(), striker::Phase::Placing);
    h->PressBack();
    EXPECT_FALSE(Board::Shown("/Popups/ExitPopUp")) << "back closes the popup";
    EXPECT_EQ(Scene(), "Gameplay");

    // Back has just closed the popup, so each further way out of it needs a new press to open it
    // again.
    h->PressBack();
    ASSERT_TRUE(h->TapObject("/Popups/ExitPopUp/Panel/NoButton"));
    EXPECT_FALSE(Board::Shown("/Popups/ExitPopUp"));
    h->PressBack();
    // Emptied first so that the single link expected below can only come from this tap.
    engine::Application::ClearOpenedUrls();
    ASSERT_TRUE(h->TapObject("/Popups/ExitPopUp/Panel/MoreApps"));
    ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
    EXPECT_NE(engine::Application::OpenedUrls()[0].find(std::string("?id=") ), std::string::npos);
    EXPECT_NE(engine::Application::OpenedUrls()[0].find(striker::kReferrer), std::string::npos);
    // Tapped without another back press: the popup has to stay open after MoreApps.
    ASSERT_TRUE(h->TapObject("/Popups/ExitPopUp/Panel/YesButton"));
    h->Step(2);
    EXPECT_EQ(Scene(), "HomeScene");
    EXPECT_TRUE(HasEvent("Carrom Game Exited", "Carrom2Player Mode"));
}

// A shot has been judged in both passes, yet back goes home without asking, unlike in the middle
// of a match.
TEST_F(ClassicTest, UnderTheVictoryPopupBackLeavesAndReplayStartsAgain) {
    for (bool replay : {true, false}) {
        SCOPED_TRACE(replay);
        Open(4);
        striker* m = b.match();
        // The counters rise together with the pieces taken off, and the limit is read again for
        // each piece: white goes from 0 to 8, which leaves one of the nine on the board.
        for (auto& p : m->boardPieces)
            if (p->CompareTag("white") && m->white < 8) p->SetActive(false), ++m->white, ++m->currWhiteCount;
        // With the queen off, counted and covered, the last white wins; with her still on the
        // board it would be judged a foul.
        m->queenPiece->SetActive(false);
        m->red = m->currRedCount = 1;
        m->isKingCovered = true;
        QuietShot();
        h->Step(2);
        // Only one white is still active, so this drops a single coin while the shot is running.
        for (auto& p : m->boardPieces)
            if (p->CompareTag("white") && p->activeSelf()) Board::Drop(p->name(), 0);
        ASSERT_TRUE(b.Settle());
        ASSERT_TRUE(Board::Shown("/Popups/GameOver"));
        // Cleared after the win, so the one interstitial expected below belongs to the replay.
        engine::Services::ClearCalls();
        if (replay) {
            ASSERT_TRUE(h->TapObject("/Popups/GameOver/Panel/ReplayButton"));
            h->Step(3);
            EXPECT_EQ(Scene(), "Gameplay 1");
            EXPECT_TRUE(HasEvent("Carrom Game Replayed", "Carrom4Player Mode"));
            EXPECT_EQ(Calls("ads", "ShowInterstitialAd"), 1);
            // A fresh board with the same setup.
            EXPECT_EQ(b.match()->white, 0);
            // The third name given by Open must survive the reload, while the white count starts
            // again from 0.
            EXPECT_EQ(b.match()->playerNameList[2]->text(), "Ed");
            EXPECT_FALSE(Board::Shown("/Popups/GameOver"));
        } else {
            h->PressBack();
            h->Step(2);
            EXPECT_EQ(Scene(), "HomeScene");
            EXPECT_TRUE(HasEvent("Carrom Game Exited", "Carrom4Player Mode"));
        }
    }
}

} // namespace classictest
