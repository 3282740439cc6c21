// The board at start, the side table, rotation and offsets, placement, the pull and the launch.
#include "ClassicFixture.h"

#include "engine/render/SpriteRenderer.h"

namespace classictest {

namespace {
Vector3 Pos(engine::GameObject* g) { return g->transform().position(); }
float Speed(engine::Rigidbody2D* rb) { return rb->velocity().magnitude(); }
} // namespace

TEST_F(ClassicTest, StartShowsTheNamesByPositionAndOnlyTheBottomSlider) {
    struct Row {
        int players;
        const char* labels[4];
    } rows[] = {{2, {"Ann", "Bo", "", ""}}, {4, {"Cy", "Di", "Ed", "Flo"}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.players);
        Open(r.players);
        striker* m = b.match();
        EXPECT_EQ(m->currPlayerCount, r.players);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(m->playerNameList[i]->text(), r.labels[i]) << i;
        EXPECT_TRUE(m->bottomSlider->gameObject().activeInHierarchy());
        EXPECT_FALSE(m->topSlider->gameObject().activeInHierarchy());
        if (r.players == 4) {
            EXPECT_FALSE(m->leftSlider->gameObject().activeInHierarchy());
            EXPECT_FALSE(m->rightSlider->gameObject().activeInHierarchy());
            EXPECT_FLOAT_EQ(m->leftSlider->minValue(), m->leftRightMinYValue->transform().position().y);
            EXPECT_FLOAT_EQ(m->rightSlider->maxValue(), m->leftRightMaxYValue->transform().position().y);
        }
        EXPECT_FLOAT_EQ(m->bottomSlider->minValue(), m->topBottomMinXValue->transform().position().x);
        EXPECT_FLOAT_EQ(m->topSlider->maxValue(), m->topBottomMaxXValue->transform().position().x);
        EXPECT_EQ(m->phase(), striker::Phase::Placing);
        EXPECT_FALSE(Board::Shown("/FoulSign"));
        EXPECT_FALSE(Board::Shown("/Popups/GameOver"));
        EXPECT_FALSE(Board::Shown("/Popups/ExitPopUp"));
        EXPECT_FALSE(m->circle->activeSelf());
        EXPECT_FALSE(m->arrow->activeSelf());
        EXPECT_FALSE(m->GetComponent<engine::CircleCollider2D>()->enabled()) << "the striker's collider is on only for a shot";
        EXPECT_NEAR(Pos(&m->gameObject()).y, m->topBottomMaxXValue->transform().position().y, 1e-5f);
        EXPECT_EQ(m->transform().position().x, Pos(m->dummyStriker.get()).x);
    }
}

TEST_F(ClassicTest, ABoardOpenedDirectlyUsesItsOwnCountAndTheStoredNames) {
    MatchSetup::Reset();
    engine::Prefs::SetString("PlayersName", "A,B,C,D,E,F");
    engine::SceneManager::LoadScene("Gameplay 1");
    h->Step(3);
    EXPECT_EQ(b.match()->currPlayerCount, 4);
    EXPECT_EQ(b.match()->playerNameList[0]->text(), "C");
    EXPECT_EQ(b.match()->playerNameList[3]->text(), "F");
    // A setup for the other count does not turn a two-player board into a four-player one.
    MatchSetup::Current().noOfPlayers = 4;
    engine::SceneManager::LoadScene("Gameplay");
    h->Step(3);
    EXPECT_EQ(b.match()->currPlayerCount, 2);
    EXPECT_EQ(b.match()->playerNameList[1]->text(), "B");
}

// Shots that pass the turn (nothing pocketed) walk the side table; the board's offset flips at
// every hand-over to an odd position and is centred for even ones.
TEST_F(ClassicTest, TheTurnRotatesThroughTheSidesWithTheirSlidersAndOffsets) {
    struct Side {
        int index;
        bool black;
        float boardX;
    };
    struct Row {
        int players;
        std::vector<Side> sides;
    } rows[] = {
        {2, {{1, true, -1.5f}, {0, false, 0}, {1, true, 1.5f}, {0, false, 0}}},
        {4, {{1, true, -1.5f}, {2, false, 0}, {3, true, 1.5f}, {0, false, 0}, {1, true, -1.5f}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.players);
        Open(r.players);
        striker* m = b.match();
        m->boardXPos = 1.5f;
        for (const Side& s : r.sides) {
            SCOPED_TRACE(s.index);
            QuietShot();
            ASSERT_TRUE(b.Settle());
            EXPECT_EQ(classic::RuleName(m->lastVerdict().rule), std::string("N"));
            EXPECT_EQ(m->index, s.index);
            EXPECT_EQ(m->player, s.black);
            EXPECT_FLOAT_EQ(m->carromBoard->transform().localPosition().x, s.boardX);
            // The striker stands on the side's baseline at its slider's value, the placement
            // striker on it, and only that side's slider is shown.
            engine::Slider* slider = m->SideSlider();
            Vector3 at = m->transform().position();
            Vector3 want = m->SidePlace();
            EXPECT_NEAR(at.x, want.x, 1e-4f);
            EXPECT_NEAR(at.y, want.y, 1e-4f);
            const bool horizontal = slider == m->bottomSlider.get() || slider == m->topSlider.get();
            EXPECT_NEAR(horizontal ? at.x : at.y, slider->value(), 1e-4f);
            const float baseline = s.index == 0   ? m->topBottomMaxXValue->transform().position().y
                                   : s.index == 2 ? m->topYValue->transform().position().y
                                   : r.players == 2 ? m->topYValue->transform().position().y
                                   : s.index == 1   ? m->rightXValue->transform().position().x
                                                    : m->leftRightMinYValue->transform().position().x;
            EXPECT_NEAR(horizontal ? at.y : at.x, baseline, 1e-4f);
            for (auto* other : {m->bottomSlider.get(), m->topSlider.get(), m->leftSlider.get(), m->rightSlider.get()}) {
                if (!other) continue;
                EXPECT_EQ(other->gameObject().activeInHierarchy(), other == slider) << other->gameObject().name();
            }
            EXPECT_TRUE(slider->IsInteractable());
            EXPECT_TRUE(b.match()->dummyStriker->activeInHierarchy());
            for (auto& p : m->boardPieces) {
                EXPECT_EQ(p->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Static) << p->name();
            }
        }
    }
}

TEST_F(ClassicTest, AHandOverCalledAgainChangesNothing) {
    Open(4);
    striker* m = b.match();
    QuietShot();
    ASSERT_TRUE(b.Settle());
    const int index = m->index;
    const Vector3 at = m->transform().position();
    m->return_striker();
    h->Step();
    EXPECT_EQ(m->index, index);
    EXPECT_EQ(m->transform().position().x, at.x);
    EXPECT_EQ(m->transform().position().y, at.y);
}

TEST_F(ClassicTest, ThePlacementStrikerTurnsRedAndCannotBePressedOverAPiece) {
    Open(2);
    striker* m = b.match();
    auto* dummy = m->dummyStriker.get();
    auto* sr = dummy->GetComponent<engine::SpriteRenderer>();
    // A coin sits on the bottom baseline at x = 1.
    Board::Piece("WhiteCoin1")->transform().SetPosition({1.f, m->topBottomMaxXValue->transform().position().y, 0});
    b.Slide(1.f);
    EXPECT_NEAR(m->bottomSlider->value(), 1.f, 0.02f);
    EXPECT_NEAR(dummy->transform().position().x, m->bottomSlider->value(), 1e-5f) << "the test runs where the placement striker now is";
    EXPECT_TRUE(m->PlacementBlocked());
    EXPECT_FALSE(dummy->GetComponent<engine::CircleCollider2D>()->enabled());
    EXPECT_GT(sr->color().g, 0.f);
    EXPECT_LT(sr->color().g, 0.5f);
    b.Pull({0, -1.5f});
    h->Step(2);
    EXPECT_EQ(m->phase(), striker::Phase::Placing) << "a blocked place cannot be pressed";

    b.Slide(-2.f);
    EXPECT_FALSE(m->PlacementBlocked());
    EXPECT_TRUE(dummy->GetComponent<engine::CircleCollider2D>()->enabled());
    EXPECT_EQ(sr->color().g, 1.f);
    b.Pull({0, -1.5f});
    EXPECT_EQ(m->phase(), striker::Phase::Moving);
}

TEST_F(ClassicTest, AShortPullCancelsAndALongerOneShootsOnceLogged) {
    Open(2);
    striker* m = b.match();
    const float x = m->transform().position().x;
    b.Pull({0, -(striker::kMinPlanarPull - 0.02f)});
    EXPECT_EQ(m->phase(), striker::Phase::Placing);
    EXPECT_TRUE(m->dummyStriker->activeInHierarchy());
    EXPECT_TRUE(m->bottomSlider->IsInteractable());
    EXPECT_FALSE(m->GetComponent<engine::CircleCollider2D>()->enabled());
    EXPECT_FLOAT_EQ(m->transform().position().x, x);
    for (auto& p : m->boardPieces) EXPECT_EQ(p->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Static);
    EXPECT_FALSE(m->isGamePlayStarted);
    EXPECT_EQ(Calls("analytics", "Carrom Game Started"), 0);

    // Held: the pieces are dynamic, the slider is locked, the circle never passes 0.8 and the
    // arrow points the way of the shot.
    Vector3 at = m->dummyStriker->transform().position();
    h->DragWorld(at, {at.x, at.y - 3.f, 0}, 8, false);
    EXPECT_EQ(m->phase(), striker::Phase::Aiming);
    EXPECT_FALSE(m->bottomSlider->IsInteractable());
    EXPECT_LE(m->circle->transform().localScale().x, striker::kCircleCap);
    EXPECT_TRUE(m->arrow->activeSelf());
    EXPECT_NEAR(m->arrow->transform().rotation(), 90.f, 1.f);
    for (auto& p : m->boardPieces) EXPECT_EQ(p->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Dynamic);
    h->Release();
    h->Step();
    EXPECT_EQ(m->phase(), striker::Phase::Moving);
    EXPECT_FALSE(m->circle->activeSelf());
    EXPECT_FALSE(m->arrow->activeSelf());
    EXPECT_FALSE(m->dummyStriker->activeSelf());
    EXPECT_TRUE(HasEvent("Carrom Game Started", "Carrom2Player Mode"));
    ASSERT_TRUE(b.Settle());
    QuietShot();
    ASSERT_TRUE(b.Settle());
    EXPECT_EQ(Calls("analytics", "Carrom Game Started"), 1);
}

// One step of the force gives dv = F·dt/m: the black side of a four-player match gets 1.5 times
// the push, every side the same in a two-player match, and no shot passes the speed cap.
TEST_F(ClassicTest, LaunchSpeedBySideAndTheCap) {
    auto launch = [&](float pull) {
        striker* m = b.match();
        Vector3 at = m->transform().position();
        Vector2 out = std::abs(at.y) > std::abs(at.x) ? Vector2{0, at.y > 0 ? 1.f : -1.f} : Vector2{at.x > 0 ? 1.f : -1.f, 0};
        b.Shoot(out, pull);
        h->Step();
        const float v = Speed(m->rb.get());
        EXPECT_TRUE(b.Settle());
        return v;
    };
    for (int players : {2, 4}) {
        SCOPED_TRACE(players);
        Open(players);
        const float bottom = launch(0.8f); // passes the turn to the second side
        const float second = launch(0.8f);
        EXPECT_NEAR(second / bottom, players == 4 ? striker::kSideFactor : 1.f, 0.03f);
        EXPECT_NEAR(bottom, 0.8f * striker::kForceFactor / 60.f / b.match()->rb->mass(), 0.3f);
    }
    Open(2);
    EXPECT_NEAR(launch(6.f), b.match()->maxLaunchSpeed, 0.2f);
}

// The board is tuned to a real one: a full-power striker from a baseline on an empty board makes
// at least 3.5 runs to the opposite frame; a typical shot comes to rest within 2 to 4 seconds.
TEST_F(ClassicTest, BoardSpeed) {
    Open(2);
    striker* m = b.match();
    for (auto& p : m->boardPieces) p->SetActive(false);
    b.Shoot({0, 1}, 5.f);
    float travelled = 0;
    Vector3 last = m->transform().position();
    h->StepUntil([&] {
        Vector3 p = m->transform().position();
        travelled += std::hypot(p.x - last.x, p.y - last.y);
        last = p;
        return m->rb->IsAtRest() && travelled > 0;
    }, 60 * 20);
    const float run = m->surfaceHalf - 0.39f + std::abs(m->topBottomMaxXValue->transform().position().y);
    EXPECT_GE(travelled / run, 3.5f);

    Open(2);
    b.Shoot({0.03f, 1}, 1.3f);
    int frames = 0;
    ASSERT_TRUE(h->StepUntil([&] { ++frames; return b.match()->phase() != striker::Phase::Moving; }, 60 * 20));
    EXPECT_GE(frames / 60.f, 2.f);
    EXPECT_LE(frames / 60.f, 4.f);
    EXPECT_GT(Played("Impact"), 0) << "the striker knocked the pack";
}

// A coin still rolling when the striker stops belongs to that shot; a shot whose striker never
// moves, or that runs past the time cap, is still judged and handed over.
TEST_F(ClassicTest, AShotIsJudgedOnceWhenEverythingRests) {
    Open(2);
    striker* m = b.match();
    QuietShot();
    h->Step(3);
    engine::Rigidbody2D* coin = Board::Body("WhiteCoin2");
    coin->SetVelocity({0, 0});
    Board::Piece("WhiteCoin2")->transform().SetPosition({4.5f, 4.5f, 0});
    coin->SetVelocity({4.f, 4.f}); // rolls into the top-right pocket after the striker has stopped
    ASSERT_TRUE(h->StepUntil([&] { return m->rb->IsAtRest(); }, 600));
    EXPECT_EQ(m->phase(), striker::Phase::Moving) << "not judged while a coin rolls";
    ASSERT_TRUE(b.Settle());
    EXPECT_EQ(m->shotsJudged(), 1);
    EXPECT_EQ(m->white, 1);
    EXPECT_EQ(classic::RuleName(m->lastVerdict().rule), std::string("K"));
    EXPECT_EQ(m->index, 0) << "the shooter keeps the turn";

    // The striker never leaves its place: judged (nothing fell) and back to the same side.
    m->rb->SetMass(1e7f);
    QuietShot();
    ASSERT_TRUE(b.Settle(60));
    EXPECT_EQ(m->shotsJudged(), 2);
    EXPECT_EQ(m->index, 0);
    m->rb->SetMass(0.6f);

    // A piece that would never stop is stopped at the cap.
    m->shotTimeCap = 1.f;
    QuietShot();
    h->Step(2);
    engine::Rigidbody2D* q = Board::Body("BlackCoin3");
    q->SetTableFriction(0);
    q->SetLinearDrag(0);
    Board::Piece("BlackCoin3")->transform().SetPosition({0, 2.5f, 0});
    q->SetVelocity({6.f, 0});
    ASSERT_TRUE(b.Settle(120));
    EXPECT_EQ(m->shotsJudged(), 3);
    EXPECT_TRUE(q->IsAtRest());
}

} // namespace classictest
