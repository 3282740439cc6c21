// The rules on the real board: pieces fall into the pocket triggers during a real shot, the shot
// is judged at rest, pieces go back on free points, the foul sign delays the hand-over, the queen
// is covered, and the match is won.
#include "ClassicFixture.h"

namespace classictest {

namespace {
/// Takes n pieces of a kind off the board before a shot, as earlier shots would have.
void TakeOff(striker* m, const std::string& tag, int n) {
    for (auto& p : m->boardPieces) {
        if (n == 0) break;
        if (!p->CompareTag(tag) || !p->activeSelf()) continue;
        p->SetActive(false);
        --n;
        if (tag == "white") ++m->white, ++m->currWhiteCount;
        else if (tag == "black") ++m->black, ++m->currBlackCount;
        else ++m->red, ++m->currRedCount;
    }
}

std::vector<std::string> OnBoard(striker* m, const std::string& tag) {
    std::vector<std::string> out;
    for (auto& p : m->boardPieces)
        if (p->CompareTag(tag) && p->activeSelf()) out.push_back(p->name());
    return out;
}

/// Every shown piece lies on the surface and clear of the pockets.
void ExpectOnSurface(striker* m) {
    for (auto& p : m->boardPieces) {
        if (!p->activeSelf()) continue;
        Vector3 at = p->transform().position();
        EXPECT_LE(std::abs(at.x), 6.5f) << p->name();
        EXPECT_LE(std::abs(at.y), 6.5f) << p->name();
        EXPECT_GT(std::hypot(std::abs(at.x) - 6.08f, std::abs(at.y) - 6.08f), 0.42f) << p->name() << " over a pocket";
    }
}

/// Gives the turn to the black side (a shot that pockets nothing passes it).
void PassTurn(ClassicTest* t, Board& b) {
    (void)t;
    Vector3 at = b.match()->transform().position();
    b.Shoot({0, at.y > 0 ? 1.f : -1.f}, 0.6f);
    ASSERT_TRUE(b.Settle());
}
} // namespace

TEST_F(ClassicTest, StrikerInAPocketIsAFoulWithTheSignAndReturns) {
    Open(2);
    striker* m = b.match();
    TakeOff(m, "white", 1);
    QuietShot();
    h->Step(2);
    Board::Drop("WhiteCoin5", 0);
    Board::Drop("WhiteCoin6", 1);
    h->Step(2);
    EXPECT_EQ(m->white, 3);
    EXPECT_EQ(m->coinsToPay, 3.f);
    m->transform().SetPosition({6.08f, -6.08f, 0});
    h->Step(2);
    pocket* t = b.turn();
    // Everything rests at once (the striker is stopped in the pocket): judged under F while the
    // sign plays, and the hand-over waits for the sign.
    EXPECT_EQ(m->phase(), striker::Phase::Judged);
    EXPECT_EQ(classic::RuleName(m->lastVerdict().rule), std::string("F"));
    EXPECT_TRUE(t->isUpdateStrikerPos);
    EXPECT_TRUE(Board::Shown("/FoulSign"));
    EXPECT_EQ(m->transform().localScale().x, 0.f);
    EXPECT_EQ(Played("Foul"), 1);
    // In the pocket the striker cannot foul again.
    m->transform().SetPosition({-6.08f, -6.08f, 0});
    h->Step(2);
    EXPECT_EQ(Played("Foul"), 1);

    ASSERT_TRUE(b.Settle());
    // 1 + the two pocketed in the shot go back: all three whites that were off.
    EXPECT_EQ(classic::RuleName(m->lastVerdict().rule), std::string("F"));
    EXPECT_EQ(m->white, 0);
    EXPECT_EQ(OnBoard(m, "white").size(), 9u);
    EXPECT_FALSE(t->isFoul);
    EXPECT_FALSE(Board::Shown("/FoulSign"));
    EXPECT_EQ(m->index, 1) << "the turn passes after the sign";
    EXPECT_NEAR(m->transform().localScale().x, 0.78f, 1e-5f);
    EXPECT_EQ(Played("Foul"), 1) << "the sign only delays the hand-over; the rules ran once";
    EXPECT_EQ(m->shotsJudged(), 1);
    ExpectOnSurface(m);

    // A foul with nothing of the shooter's colour off puts nothing back.
    QuietShot();
    h->Step(2);
    m->transform().SetPosition({6.08f, 6.08f, 0});
    ASSERT_TRUE(b.Settle());
    EXPECT_EQ(m->black, 0);
    EXPECT_EQ(OnBoard(m, "black").size(), 9u);
    EXPECT_EQ(m->index, 0);
}

TEST_F(ClassicTest, TheQueenPendingIsCoveredByTheNextCoinOrGoesBack) {
    for (bool cover : {false, true}) {
        SCOPED_TRACE(cover);
        Open(2);
        striker* m = b.match();
        PassTurn(this, b);
        ASSERT_TRUE(m->player);
        QuietShot();
        h->Step(2);
        Board::Drop("Queen", 0);
        ASSERT_TRUE(b.Settle());
        EXPECT_EQ(m->red, 1);
        EXPECT_TRUE(m->player) << "the queen alone keeps the turn";
        EXPECT_FALSE(m->isKingCovered);

        QuietShot();
        if (cover) {
            h->Step(2);
            Board::Drop("WhiteCoin3", 2); // any coin covers a pending queen
        }
        ASSERT_TRUE(b.Settle());
        if (cover) {
            EXPECT_EQ(classic::RuleName(m->lastVerdict().rule), std::string("Q2"));
            EXPECT_TRUE(m->isKingCovered);
            EXPECT_TRUE(m->blackQueenPiecePocketed->activeSelf());
            EXPECT_FALSE(m->whiteQueenPiecePocketed->activeSelf());
            EXPECT_TRUE(m->player);
            EXPECT_FALSE(m->queenPiece->activeSelf());
        } else {
            EXPECT_EQ(classic::RuleName(m->lastVerdict().rule), std::string("N"));
            EXPECT_EQ(m->red, 0);
            EXPECT_TRUE(m->queenPiece->activeSelf()) << "back on the board";
            EXPECT_FALSE(m->player);
            ExpectOnSurface(m);
        }
    }
    // A black coin and the queen in one shot cover it at once.
    Open(2);
    striker* m = b.match();
    PassTurn(this, b);
    QuietShot();
    h->Step(2);
    Board::Drop("Queen", 0);
    Board::Drop("BlackCoin2", 1);
    ASSERT_TRUE(b.Settle());
    EXPECT_EQ(classic::RuleName(m->lastVerdict().rule), std::string("Q1"));
    EXPECT_TRUE(m->isKingCovered);
    EXPECT_TRUE(m->blackQueenPiecePocketed->activeSelf());
}

TEST_F(ClassicTest, NinthCoinsBeforeTheQueenAreFouls) {
    // White pockets its ninth coin with the queen on the board: 1 + that coin go back, sign, pass.
    Open(2);
    striker* m = b.match();
    TakeOff(m, "white", 8);
    QuietShot();
    h->Step(2);
    Board::Drop(OnBoard(m, "white").front(), 0);
    ASSERT_TRUE(b.Settle());
    EXPECT_EQ(classic::RuleName(m->lastVerdict().rule), std::string("L"));
    EXPECT_EQ(m->white, 7);
    EXPECT_EQ(m->index, 1);
    EXPECT_EQ(Played("Foul"), 1);
    EXPECT_FALSE(Board::Shown("/Popups/GameOver"));

    // Black pockets white's ninth coin: one white and then one black go back, the turn passes.
    Open(2);
    m = b.match();
    PassTurn(this, b);
    TakeOff(m, "white", 8);
    TakeOff(m, "black", 2);
    QuietShot();
    h->Step(2);
    Board::Drop(OnBoard(m, "white").front(), 0);
    ASSERT_TRUE(b.Settle());
    EXPECT_EQ(classic::RuleName(m->lastVerdict().rule), std::string("O"));
    EXPECT_EQ(m->white, 8);
    EXPECT_EQ(m->black, 1);
    EXPECT_FALSE(m->player);
    ExpectOnSurface(m);
}

TEST_F(ClassicTest, VictoryTextsAndTheFrozenBoard) {
    struct Row {
        int players;
        const char* text;
    } rows[] = {{2, "Ann"}, {4, "Cy Ed"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.players);
        Open(r.players);
        striker* m = b.match();
        TakeOff(m, "white", 8);
        TakeOff(m, "red", 1);
        m->isKingCovered = true;
        QuietShot();
        h->Step(2);
        Board::Drop(OnBoard(m, "white").front(), 0);
        ASSERT_TRUE(b.Settle());
        EXPECT_EQ(m->phase(), striker::Phase::Won);
        EXPECT_TRUE(Board::Shown("/Popups/GameOver"));
        EXPECT_TRUE(Board::Shown("/Popups/GameOver/Confetti"));
        EXPECT_EQ(Board::TextOf("/Popups/GameOver/Panel/Winner"), r.text);
        EXPECT_EQ(Played("Victory"), 1);
        EXPECT_TRUE(HasEvent("Carrom Game Completed", "Carrom" + std::to_string(r.players) + "Player Mode"));
        EXPECT_EQ(Calls("review", "RequestReview"), 1);
        // Frozen: no placement striker, no slider, nothing to press.
        EXPECT_FALSE(m->dummyStriker->activeSelf());
        EXPECT_FALSE(m->bottomSlider->gameObject().activeInHierarchy());
        h->Step(90);
        EXPECT_EQ(m->phase(), striker::Phase::Won);
        EXPECT_EQ(m->shotsJudged(), 1);
    }
    // The black side wins with labels 1 and 3; a foul with the queen covered and black on nine
    // gives the match to black too.
    Open(4);
    striker* m = b.match();
    TakeOff(m, "black", 9);
    TakeOff(m, "red", 1);
    m->isKingCovered = true;
    QuietShot();
    h->Step(2);
    m->transform().SetPosition({6.08f, 6.08f, 0});
    ASSERT_TRUE(b.Settle());
    EXPECT_EQ(Board::TextOf("/Popups/GameOver/Panel/Winner"), "Di Flo");
}

TEST_F(ClassicTest, PiecesGoBackOnFreeSpotsAndNeverOverAPocket) {
    Open(2);
    striker* m = b.match();
    // Three to pay, two black off: two go back on the first two free spots.
    TakeOff(m, "black", 2);
    m->coinsToPay = 3;
    m->CoinsPlacing("Black");
    EXPECT_EQ(m->black, 0);
    EXPECT_EQ(OnBoard(m, "black").size(), 9u);
    m->coinsToPay = 0;
    TakeOff(m, "black", 1);
    m->CoinsPlacing("Black");
    EXPECT_EQ(m->black, 1);

    // Every spot covered (the break covers the centre): the queen still goes back, on the
    // nearest free point, and red falls by one.
    TakeOff(m, "red", 1);
    size_t k = 0;
    for (auto& p : m->boardPieces)
        if (p->activeSelf() && k < m->checkEmptyboardPieces.size()) p->transform().SetPosition(m->checkEmptyboardPieces[k++]->transform().position());
    h->Step();
    m->QueenPlacing();
    EXPECT_EQ(m->red, 0);
    EXPECT_TRUE(m->queenPiece->activeSelf());
    ExpectOnSurface(m);
    h->Step();
    // Clear of every other piece, and not on a spot (they are all covered).
    Vector3 q = m->queenPiece->transform().position();
    for (auto& p : m->boardPieces) {
        if (p == m->queenPiece || !p->activeSelf()) continue;
        Vector3 a = p->transform().position();
        EXPECT_GE(std::hypot(a.x - q.x, a.y - q.y), 0.58f) << "the queen on " << p->name();
    }
}

TEST_F(ClassicTest, ABaselineWhollyCoveredIsClearedForTheNextSide) {
    Open(2);
    striker* m = b.match();
    // Fourteen pieces along the top baseline leave the top side no place.
    const float y = m->topYValue->transform().position().y;
    int k = 0;
    for (auto& p : m->boardPieces) {
        if (k == 14) break;
        if (p->CompareTag("red")) continue;
        p->transform().SetPosition({-3.85f + 0.592f * static_cast<float>(k++), y, 0});
    }
    h->Step();
    QuietShot();
    ASSERT_TRUE(b.Settle());
    ASSERT_EQ(m->index, 1);
    int free = 0;
    for (float x = -3.85f; x <= 3.85f; x += 0.1f) {
        m->dummyStriker->transform().SetPosition({x, y, 0});
        free += !m->PlacementBlocked();
    }
    EXPECT_GT(free, 0) << "a legal place exists";
    ExpectOnSurface(m);
}

} // namespace classictest
