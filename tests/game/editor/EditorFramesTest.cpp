// Frames of the editor in edit mode with a few objects, with the behaviour panel open and in test
// mode, at the three phone and tablet shapes; on each, no button covers the board or another
// button, and every one is on the screen. Frames go to $CARROM_FRAMES_DIR when set (for review),
// else to the harness's data folder.
#include <cstdlib>
#include <filesystem>

#include "tests/game/editor/EditorFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/trickshot/SceneSearch.h"

using namespace editortest;
using engine::Rect;

namespace {

// Strict comparisons again: buttons standing edge to edge do not count as covering each other.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

class EditorFrames : public Editor, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    /// The board's frame on screen (14 units square, centred 1 unit below the origin).
    Rect BoardRect() {
        // Both corners are converted on each call, so the result follows the current screen size
        // and camera.
        engine::Vector2 lo = h().WorldToScreen({-7, -8, 0}), hi = h().WorldToScreen({7, 6, 0});
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    void CheckLayout(const std::string& what) {
        const Rect screen{0, 0, static_cast<float>(h().width()), static_cast<float>(h().height())};
        const Rect board = BoardRect();
        EXPECT_GE(board.x, 0) << what << ": the whole board is on screen";
        // The left edge gets no slack, while the right and top limits here and below allow half a
        // pixel for rounding.
        EXPECT_LE(board.xMax(), screen.width + 0.5f) << what;
        std::vector<std::pair<std::string, Rect>> buttons;
        for (engine::Button* b : Carrom::FindObjectsOfType<engine::Button>())
            if (auto* rt = b->GetComponent<engine::RectTransform>())
                buttons.push_back({b->gameObject().name(), rt->GetScreenRect()});
        // With no buttons the loops below would pass without checking anything.
        ASSERT_FALSE(buttons.empty());
        for (size_t i = 0; i < buttons.size(); ++i) {
            const auto& [name, r] = buttons[i];
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= screen.width + 0.5f && r.yMax() <= screen.height + 0.5f)
                << what << ": " << name << " is off the screen";
            EXPECT_FALSE(Overlap(r, board)) << what << ": " << name << " covers the board";
            // Overlap is symmetric, so starting at i + 1 tests each pair once: four buttons make
            // six pairs.
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(Overlap(r, buttons[j].second)) << what << ": " << name << " covers " << buttons[j].first;
        }
    }
    void Save(const std::string& what) {
        const char* env = std::getenv("CARROM_FRAMES_DIR");
        std::filesystem::path dir = env && *env ? std::filesystem::path(env) : h().dataDir();
        std::filesystem::create_directories(dir);
        // The size in the name, as in editor_edit_1080x1920.png, keeps the shapes from overwriting
        // each other in a shared folder.
        std::filesystem::path f = dir / (what + "_" + std::to_string(h().width()) + "x" + std::to_string(h().height()) + ".png");
        EXPECT_TRUE(h().SaveFrame(f)) << f;
    }
};

TEST_P(EditorFrames, EditModePanelAndTestMode) {
    auto [w, hgt] = GetParam();
    Open({}, w, hgt);
    // Add returns null unless the board grew by exactly one object, so each result is checked
    // before it is dragged. The targets lie apart and inside the board, which spans -7 to 7 across
    // and -8 to 6 up.
    engine::GameObject* wall = Add("Wall");
    ASSERT_NE(wall, nullptr);
    DragTo(*wall, {-3, 4, 0});
    engine::GameObject* mover = Add("MovingObstacle");
    ASSERT_NE(mover, nullptr);
    DragTo(*mover, {3, -1, 0});
    engine::GameObject* portal = Add("Portal");
    ASSERT_NE(portal, nullptr);
    DragTo(*portal, {-4, -4, 0});
    engine::GameObject* hoop = Add("Hoop");
    ASSERT_NE(hoop, nullptr);
    DragTo(*hoop, {0, -4.5f, 0});
    CheckLayout("edit");
    Save("editor_edit");

    TapOn(*wall);
    Panel("Smaller");
    // Pressing Smaller must leave the panel open, or the next frame would show plain edit mode.
    ASSERT_TRUE(PanelOpen());
    CheckLayout("panel");
    Save("editor_panel");
    Panel("Close");

    ASSERT_TRUE(h().TapObject(kEdit + "/Top/Test"));
    // The last argument keeps the pointer down until Release below, so the layout and the frame
    // are taken in the middle of the drag.
    h().DragWorld({0, -6, 0}, {0.4f, -7.5f, 0}, 6, false);
    CheckLayout("test");
    Save("editor_test");
    h().Release();
    h().Step();

    ASSERT_TRUE(h().TapObject("EditorCanvas/TestControls/Top/Edit"));
    // Called directly instead of through a button; the step lets the load view appear before it is
    // measured.
    lc()->SelectJSON();
    h().Step();
    CheckLayout("load");
    Save("editor_load");
}

// The generator names the cases by size, such as 1080x2340, in place of a bare index. Test names
// may hold only letters, digits and underscores, hence the plain x.
INSTANTIATE_TEST_SUITE_P(Shapes, EditorFrames,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

} // namespace
