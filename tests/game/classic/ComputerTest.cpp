// The computer opponent: its shots go through the board's own placement and shot path, its turn
// always ends, the board ignores the player during it, and the headless copy of the board plays a
// shot as the board itself does.
#include "ClassicFixture.h"

#include "engine/storage/Prefs.h"
#include "engine/ui/InputField.h"
#include "game/classic/ComputerOpponent.h"
#include "game/classic/ComputerPlayer.h"
#include "game/classic/ShotSimulator.h"

namespace classictest {
namespace {

class ComputerTest : public ClassicTest {
protected:
    void OpenVs(const char* level, std::uint32_t seed = 5) {
        MatchSetup::Current().computer = level;
        MatchSetup::Current().computerSeed = seed;
        Open(2);
    }
    ComputerOpponent* cpu() { return b.match()->GetComponent<ComputerOpponent>(); }
    /// The player's turn: a quiet shot that pockets nothing, so the turn passes.
    void PassTurn() {
        ASSERT_FALSE(b.match()->ComputerTurn());
        QuietShot();
        ASSERT_TRUE(b.Settle());
    }
};

// The copy plays a shot as the board does: a run off two bars, and a cut of a lone coin into a
// corner, land where the board's own shots land. (A full break is chaotic: the order Box2D meets
// simultaneous contacts in differs between two worlds, so it is not compared piece by piece.)
TEST_F(ComputerTest, CopyOfTheBoardPlaysTheShotAsTheBoardDoes) {
    struct Case {
        const char* what;
        bool loneCoin;
        Vector2 pull;
    };
    for (const Case& c : {Case{"off the bars", false, {1.0f, 0.15f}}, Case{"lone coin", true, {0.45f, 0.9f}}}) {
        SCOPED_TRACE(c.what);
        Open(2);
        striker* m = b.match();
        if (c.loneCoin) {
            for (auto& p : m->boardPieces) p->SetActive(p->name() == "WhiteCoin1");
            Board::Piece("WhiteCoin1")->transform().SetPosition({1.5f, -1.5f, 0});
            h->Step();
        }
        const ShotSimulator sim = ShotSimulator::FromBoard(*m);
        const BoardPosition from = ShotSimulator::PositionOf(*m);
        const Vector2 place{0.2f, m->SidePlace().y};
        const auto out = sim.Simulate(from, place, c.pull);
        EXPECT_FALSE(out.capped);

        // The same place and pull through the board's own hand (no screen rounding of a drag).
        m->SideSlider()->SetValue(place.x);
        ASSERT_NEAR(m->transform().position().x, place.x, 1e-4f);
        ASSERT_TRUE(m->ComputerPress());
        m->ComputerHold({place.x - c.pull.x, place.y - c.pull.y, 0});
        m->ComputerRelease();
        ASSERT_EQ(m->phase(), striker::Phase::Moving);
        Vector3 strikerAt;
        BoardPosition live;
        m->onJudged = [&](const classic::Shot&, const classic::Verdict&) {
            strikerAt = m->transform().position();
            live = ShotSimulator::PositionOf(*m);
        };
        ASSERT_TRUE(b.Settle());
        EXPECT_NEAR(Vector2::Distance({strikerAt.x, strikerAt.y}, out.strikerAt), 0.f, 0.02f);
        ASSERT_EQ(live.at.size(), out.after.at.size());
        int moved = 0;
        for (size_t i = 0; i < live.at.size(); ++i) {
            EXPECT_EQ(live.on[i], out.after.on[i]) << "piece " << i;
            if (live.on[i]) {
                EXPECT_NEAR(Vector2::Distance(live.at[i], out.after.at[i]), 0.f, 0.02f) << "piece " << i;
            }
            moved += Vector2::Distance(from.at[i], out.after.at[i]) > 0.05f || live.on[i] != from.on[i];
        }
        if (c.loneCoin) {
            EXPECT_EQ(moved, 1) << "the shot should hit the coin";
        }
    }
}

// The computer's turn: think, slide, aim with circle and guide, shoot; the player cannot take it.
TEST_F(ComputerTest, ComputerTurnPlaysThroughTheBoardAndIgnoresThePlayer) {
    OpenVs("medium");
    striker* m = b.match();
    EXPECT_EQ(m->playerNameList[1]->text(), "Computer");
    EXPECT_EQ(m->playerNameList[0]->text(), "Ann");
    PassTurn();
    ASSERT_TRUE(m->ComputerTurn());
    engine::Slider* s = m->SideSlider();
    EXPECT_FALSE(s->interactable());
    // The player presses the placement striker and its slider: nothing moves.
    const float before = s->value();
    const Vector3 at = m->dummyStriker->transform().position();
    h->DragWorld(at, {at.x, at.y + 1.f, 0}, 3);
    b.Slide(s->minValue());
    EXPECT_EQ(cpu()->stage(), ComputerOpponent::Stage::Think) << "the player's input came while the computer thinks";
    EXPECT_EQ(s->value(), before);
    EXPECT_NE(m->phase(), striker::Phase::Moving);
    EXPECT_EQ(cpu()->turns, 0);
    // Mid-aim the circle shows; then it shoots, never faster than a person can follow.
    int frames = 0;
    ASSERT_TRUE(h->StepUntil([&] { return ++frames, m->phase() == striker::Phase::Aiming; }, 240));
    EXPECT_TRUE(m->circle->activeSelf());
    ASSERT_TRUE(h->StepUntil([&] { return ++frames, m->phase() == striker::Phase::Moving; }, 240));
    EXPECT_GE(frames, 80) << "the turn should take well over a second";
    EXPECT_NEAR(m->transform().position().x, cpu()->chosen().place, 0.06f);
    EXPECT_LE(m->rb->velocity().magnitude(), m->maxLaunchSpeed + 1e-3f);
    ASSERT_TRUE(b.Settle());
}

// Every level's turn ends, also when nothing can score (a lone coin tucked away).
TEST_F(ComputerTest, EveryTurnEndsAndRespectsTheCap) {
    for (const char* level : {"easy", "medium", "hard"}) {
        SCOPED_TRACE(level);
        OpenVs(level, 11);
        striker* m = b.match();
        PassTurn();
        for (int turn = 0; turn < 3 && m->phase() != striker::Phase::Won; ++turn) {
            if (!m->ComputerTurn()) {
                PassTurn();
                continue;
            }
            ASSERT_TRUE(h->StepUntil([&] { return m->phase() == striker::Phase::Moving; }, 60 * 8)) << "turn " << turn;
            EXPECT_LE(m->rb->velocity().magnitude(), m->maxLaunchSpeed + 1e-3f);
            ASSERT_TRUE(b.Settle());
        }
    }
}

// A place the board calls blocked is refused for the computer too.
TEST_F(ComputerTest, BlockedPlaceIsRefused) {
    OpenVs("easy");
    striker* m = b.match();
    PassTurn();
    ASSERT_TRUE(m->ComputerTurn());
    // Park a black coin on the top baseline where the striker stands.
    const Vector3 at = m->transform().position();
    engine::GameObject* coin = Board::Piece("BlackCoin1");
    coin->transform().SetPosition({at.x, at.y, 0});
    h->Step();
    ASSERT_TRUE(m->PlacementBlocked());
    EXPECT_FALSE(m->ComputerPress());
    EXPECT_NE(m->phase(), striker::Phase::Aiming);
}

const char* kPanel = "/ClassicCanvas/ClassicPanel/Panel/";

void OpenPanel(engine::testing::Harness& h) {
    ASSERT_TRUE(h.TapObject("/ClassicCanvas/ClassicButton"));
    h.Step();
    ASSERT_TRUE(Board::Shown("/ClassicCanvas/ClassicPanel"));
}

engine::InputField* BlackField() { return Board::Any(std::string(kPanel) + "Name_1")->GetComponent<engine::InputField>(); }

// The choice is kept in its own key across runs; the black field names the computer without
// losing the stored name; a damaged key reads as a friend.
TEST_F(ComputerTest, OpponentChoiceIsRememberedAndNamesStay) {
    OpenPanel(*h);
    EXPECT_EQ(BlackField()->text(), "Player 2");
    ASSERT_TRUE(h->TapObject(std::string(kPanel) + "VsHard"));
    h->Step();
    EXPECT_EQ(engine::Prefs::GetString("VsComputer"), "hard");
    EXPECT_EQ(BlackField()->text(), "Computer");
    EXPECT_FALSE(BlackField()->interactable());
    EXPECT_EQ(MatchSetup::Load()[1], "Player 2") << "the stored name is not overwritten";

    ASSERT_TRUE(h->Restart());
    h->Step();
    OpenPanel(*h);
    EXPECT_EQ(BlackField()->text(), "Computer");
    ASSERT_TRUE(h->TapObject(std::string(kPanel) + "VsFriend"));
    h->Step();
    EXPECT_EQ(BlackField()->text(), "Player 2");
    EXPECT_TRUE(BlackField()->interactable());
    EXPECT_EQ(engine::Prefs::GetString("VsComputer"), "off");

    engine::Prefs::SetString("VsComputer", "impossible");
    ASSERT_TRUE(h->Restart());
    h->Step();
    OpenPanel(*h);
    EXPECT_EQ(BlackField()->text(), "Player 2");
    // The four-player start never brings the computer along.
    ASSERT_TRUE(h->TapObject(std::string(kPanel) + "VsEasy"));
    ASSERT_TRUE(h->TapObject(std::string(kPanel) + "FourPlayerStart"));
    h->Step(3);
    ASSERT_NE(b.match(), nullptr);
    EXPECT_FALSE(b.match()->vsComputer);
    EXPECT_EQ(b.match()->GetComponent<ComputerOpponent>(), nullptr);
}

// Home → vs computer → a few turns each → back → exit.
TEST_F(ComputerTest, JourneyHomeVsComputerTurnsBackExit) {
    OpenPanel(*h);
    ASSERT_TRUE(h->TapObject(std::string(kPanel) + "VsMedium"));
    MatchSetup::Current().computerSeed = 3;
    ASSERT_TRUE(h->TapObject(std::string(kPanel) + "TwoPlayerStart"));
    h->Step(3);
    striker* m = b.match();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->vsComputer);
    EXPECT_EQ(m->playerNameList[1]->text(), "Computer");
    int mine = 0, theirs = 0;
    for (int shot = 0; shot < 40 && (mine < 3 || theirs < 3) && m->phase() != striker::Phase::Won; ++shot) {
        if (m->ComputerTurn()) {
            ++theirs;
            ASSERT_TRUE(h->StepUntil([&] { return m->phase() == striker::Phase::Moving; }, 60 * 3));
        } else {
            ++mine;
            b.SlideToFree();
            b.Shoot({0.1f, 1.f}, 1.2f);
            ASSERT_EQ(m->phase(), striker::Phase::Moving);
        }
        ASSERT_TRUE(b.Settle());
    }
    EXPECT_GE(theirs, 3);
    EXPECT_GE(mine, 3);
    // Back during the computer's turn: the popup holds the turn; "no" lets it go on.
    if (!m->ComputerTurn()) {
        QuietShot();
        ASSERT_TRUE(b.Settle());
    }
    if (m->ComputerTurn()) {
        h->Step(40);
        h->PressBack();
        h->Step();
        ASSERT_TRUE(Board::Shown("/PopupCanvas/ExitPopUp") || m->exitPopUp->activeSelf());
        const auto phase = m->phase();
        h->Step(200);
        EXPECT_EQ(m->phase(), phase == striker::Phase::Aiming ? striker::Phase::Placing : phase) << "the turn waits";
        m->OnNoClick();
        ASSERT_TRUE(h->StepUntil([&] { return m->phase() == striker::Phase::Moving; }, 60 * 3));
        ASSERT_TRUE(b.Settle());
    }
    h->PressBack();
    h->Step();
    ASSERT_TRUE(m->exitPopUp->activeSelf());
    m->OnYesClick();
    h->Step(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "HomeScene");
}

// The choice is the same for the same seed however the search is cut into frames, and always
// legal: a free place on the baseline and a pull that shoots within the cap, also on a crowded
// baseline and when no own coin is left to aim at (a safe shot then).
TEST_F(ComputerTest, ChoiceIsRepeatableAndAlwaysLegal) {
    Open(2);
    striker* m = b.match();
    const ShotSimulator sim = ShotSimulator::FromBoard(*m);
    engine::Slider* top = m->topSlider.get();
    TurnView base;
    base.position = ShotSimulator::PositionOf(*m);
    base.blackSide = true;
    base.baseY = m->topYValue->transform().position().y;
    base.minX = top->minValue();
    base.maxX = top->maxValue();

    TurnView crowded = base; // whites along the top baseline, one gap left near the right end
    TurnView noOwn = base;   // every black coin is off
    int k = 0;
    for (size_t i = 0; i < base.position.at.size(); ++i) {
        if (sim.kinds[i] == ShotSimulator::Kind::White && k < 6) crowded.position.at[i] = {base.minX + 0.7f * static_cast<float>(k++), base.baseY};
        if (sim.kinds[i] == ShotSimulator::Kind::Black) noOwn.position.on[i] = false;
    }
    noOwn.before.black = 8; // eight counted off; the ninth is the tucked one below
    for (size_t i = 0, left = 1; i < noOwn.position.at.size(); ++i)
        if (sim.kinds[i] == ShotSimulator::Kind::Black && left) {
            noOwn.position.on[i] = true; // one black coin, tucked against the bottom bar
            noOwn.position.at[i] = {0.f, -5.9f};
            left = 0;
        }
    struct Case {
        const char* what;
        const TurnView* view;
    };
    const float maxPull = sim.PullFor(sim.maxLaunchSpeed, true);
    for (const Case& c : {Case{"break", &base}, Case{"crowded baseline", &crowded}, Case{"nothing to pocket", &noOwn}}) {
        for (ComputerLevel level : {ComputerLevel::Easy, ComputerLevel::Medium, ComputerLevel::Hard}) {
            SCOPED_TRACE(std::string(c.what) + " / " + ComputerLevelName(level));
            ComputerPlayer a(level, 42), bb(level, 42);
            const ComputerShot one = a.Choose(sim, *c.view);
            bb.Begin(sim, *c.view);
            while (!bb.Step(3)) {
            }
            const ComputerShot two = bb.Finish();
            EXPECT_EQ(one.place, two.place);
            EXPECT_EQ(one.pull.x, two.pull.x);
            EXPECT_EQ(one.pull.y, two.pull.y);
            EXPECT_GT(one.tried, 0);
            EXPECT_GE(one.place, base.minX);
            EXPECT_LE(one.place, base.maxX);
            EXPECT_TRUE(sim.PlaceFree(c.view->position, {one.place, base.baseY}));
            EXPECT_GT(one.pull.magnitude(), striker::kMinPlanarPull);
            EXPECT_LE(one.pull.magnitude(), maxPull + 1e-4f);
        }
    }
    bool known = false;
    EXPECT_EQ(ComputerLevelFromName("hard", &known), ComputerLevel::Hard);
    EXPECT_TRUE(known);
    EXPECT_EQ(ComputerLevelFromName("HARD", &known), ComputerLevel::Off);
    EXPECT_FALSE(known);
}

} // namespace
} // namespace classictest
