// Frames of the classic match on three phone shapes, written to $CARROM_FRAMES_DIR when set (for
// review), else to the harness's data folder: the setup panel, both boards at the break, mid-aim,
// the foul sign, the victory popup and the exit popup. On every shape no control of the board's
// bars lies over the board, and the board is wholly on screen.
#include <cstdlib>
#include <filesystem>

#include "ClassicFixture.h"

#include "engine/ui/Image.h"

namespace classictest {

class ClassicFrames : public ClassicTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        width = GetParam().first;
        height = GetParam().second;
        realServices = true;
        ClassicTest::SetUp();
    }
    void Save(const std::string& what) {
        const char* env = std::getenv("CARROM_FRAMES_DIR");
        std::filesystem::path dir = env && *env ? std::filesystem::path(env) : h->dataDir();
        std::filesystem::create_directories(dir);
        std::filesystem::path f = dir / ("classic_" + what + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png");
        EXPECT_TRUE(h->SaveFrame(f)) << f;
    }
    /// The board on screen, in pixels.
    engine::Rect BoardRect() {
        engine::Camera* cam = engine::Camera::main();
        Vector3 lo = cam->WorldToScreenPoint({-7, -7, 0}), hi = cam->WorldToScreenPoint({7, 7, 0});
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    void ExpectBarsClearOfTheBoard() {
        engine::Rect board = BoardRect();
        EXPECT_GE(board.x, -0.5f);
        EXPECT_GE(board.y, -0.5f);
        EXPECT_LE(board.x + board.width, static_cast<float>(width) + 0.5f);
        EXPECT_LE(board.y + board.height, static_cast<float>(height) + 0.5f);
        for (auto* g : engine::GameObject::Find("/MatchCanvas")->GetComponentsInChildren<engine::Graphic>()) {
            if (!g->gameObject().activeInHierarchy()) continue;
            auto* rt = g->GetComponent<engine::RectTransform>();
            engine::Rect r = rt->GetScreenRect();
            const bool overlaps = r.x + 1 < board.x + board.width && board.x + 1 < r.x + r.width && r.y + 1 < board.y + board.height &&
                                  board.y + 1 < r.y + r.height;
            EXPECT_FALSE(overlaps) << g->gameObject().name() << " lies over the board";
        }
    }
};

TEST_P(ClassicFrames, SetupBoardsAimFoulVictoryExit) {
    h->StepSeconds(2.f);
    Save("home");
    ASSERT_TRUE(h->TapObject("/ClassicCanvas/ClassicButton"));
    h->StepSeconds(0.3f);
    Save("setup_panel");

    for (int players : {2, 4}) {
        Open(players);
        h->StepSeconds(0.6f);
        ExpectBarsClearOfTheBoard();
        Save("break_" + std::to_string(players) + "p");
    }
    // Four players, mid-aim from the bottom, then the right side's slider.
    striker* m = b.match();
    Vector3 at = m->dummyStriker->transform().position();
    h->DragWorld(at, {at.x - 0.5f, at.y - 1.6f, 0}, 8, false);
    Save("aim_4p");
    h->Release();
    ASSERT_TRUE(b.Settle());
    if (m->index == 1) {
        ExpectBarsClearOfTheBoard();
        Save("right_side_4p");
    }

    // The foul sign half way.
    QuietShot();
    h->Step(2);
    m->transform().SetPosition({6.08f, -6.08f, 0});
    h->StepSeconds(0.5f);
    Save("foul");
    ASSERT_TRUE(b.Settle());

    h->PressBack();
    h->Step(2);
    Save("exit_popup");
    h->PressBack();

    for (auto& p : m->boardPieces)
        if (p->CompareTag("black") && m->black < 9) p->SetActive(false), ++m->black, ++m->currBlackCount;
    m->queenPiece->SetActive(false);
    m->red = m->currRedCount = 1;
    m->isKingCovered = true;
    QuietShot();
    h->Step(2);
    m->transform().SetPosition({6.08f, 6.08f, 0});
    ASSERT_TRUE(b.Settle());
    h->StepSeconds(1.f);
    ASSERT_TRUE(Board::Shown("/Popups/GameOver"));
    Save("victory");
}

// Against the computer: the panel with the choice, and the computer's turn mid-aim (its slider
// moved, the aim circle and guide out); the board stays clear of the bars.
TEST_P(ClassicFrames, VsComputerPanelAndTurn) {
    h->StepSeconds(1.f);
    ASSERT_TRUE(h->TapObject("/ClassicCanvas/ClassicButton"));
    h->StepSeconds(0.3f);
    ASSERT_TRUE(h->TapObject("/ClassicCanvas/ClassicPanel/Panel/VsMedium"));
    h->StepSeconds(0.2f);
    Save("setup_vs_computer");
    MatchSetup::Current().computerSeed = 4;
    ASSERT_TRUE(h->TapObject("/ClassicCanvas/ClassicPanel/Panel/TwoPlayerStart"));
    h->Step(3);
    striker* m = b.match();
    ASSERT_TRUE(m && m->vsComputer);
    QuietShot();
    ASSERT_TRUE(b.Settle());
    ASSERT_TRUE(m->ComputerTurn());
    ASSERT_TRUE(h->StepUntil([&] { return m->phase() == striker::Phase::Aiming; }, 120));
    h->StepSeconds(0.4f);
    ExpectBarsClearOfTheBoard();
    Save("computer_aim");
}

INSTANTIATE_TEST_SUITE_P(Phones, ClassicFrames,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

} // namespace classictest
