// Every shipped level on the phone and tablet shapes: the overlay controls (hub overlay, level
// panel, reset button) stay off the playing area, off the banner, off each other and on screen,
// measured from the objects' real rectangles on screen.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/hub/HomeSceneScript.h"
#include "game/services/AdMobHandler.h"
#include "game/trickshot/GameManager.h"
#include "tools/level-solver/LevelPlay.h"

using namespace engine;

namespace {

// Screen size in pixels; it sizes the harness window and names the test case.
struct Shape {
    int w, h;
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x = 100 and one starting at 100 are apart.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// For messages only: fractions are cut off here, while the checks compare the full values, so a
// tiny overlap may print as touching edges.
std::string Str(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " + std::to_string(int(r.width)) +
           " x " + std::to_string(int(r.height)) + ")";
}

Rect ScreenRectOf(RectTransform& rt) { return rt.GetScreenRect(); }

/// A world rectangle on screen (pixels, origin bottom-left).
Rect ToScreen(const Rect& world) {
    // Two opposite corners are enough while the camera is not rolled. The min and abs keep the
    // size positive whichever corner comes out first: x values of 300 and 100 give x = 100 and
    // width 200.
    Camera* cam = Camera::main();
    Vector3 a = cam->WorldToScreenPoint({world.x, world.y, 0});
    Vector3 b = cam->WorldToScreenPoint({world.xMax(), world.yMax(), 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Starts at the object itself and climbs through its parents, so the canvas object counts as being
// under a canvas too.
bool UnderCanvas(GameObject& g) {
    for (GameObject* p = &g; p; p = p->parentObject())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

class BoardLayout : public ::testing::TestWithParam<Shape> {};

// Enters the board through the home scene, brings up the banner, then loads each level in turn in
// the same harness. On every level it first collects the controls, then the board's pictures, and
// only then compares the rectangles. Most checks are EXPECTs, so one run reports the clashes of
// all levels.
TEST_P(BoardLayout, OverlayControlsStayOffThePlayingAreaAndTheBanner) {
    const Shape s = GetParam();
    engine::testing::HarnessOptions o;
    o.width = s.w;
    o.height = s.h;
    o.scene = "HomeScene";
    o.realServices = true;
    engine::testing::Harness h(o);
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    Carrom::HomeSceneScript* hub = Carrom::HomeSceneScript::Instance();
    // Every level reachable from the first: the arrows show on each.
    for (int n = 1; n <= 50; ++n) Prefs::SetString("Level" + std::to_string(n), "{}");

    const int levels = static_cast<int>(MemberCount(hub->Levels()));
    // Ties the table to the 50 keys stored above; if levels are added, that loop has to grow with
    // this number.
    ASSERT_EQ(levels, 50);
    Carrom::AdMobHandler::ShowBannerAd();
    // The banner takes some frames to appear, and every level is measured against it, so nothing
    // is measured before it is up.
    ASSERT_TRUE(h.StepUntil([&] {
        GameObject* b = h.Find("/HouseAds/Banner");
        return b && b->activeInHierarchy();
    }, 300)) << "the banner never came up";
    for (int n = 1; n <= levels; ++n) {
        levelplay::LoadBoard(h, n);
        h.Step(2);
        const std::string where = std::to_string(s.w) + "x" + std::to_string(s.h) + " Level" + std::to_string(n);

        // The controls, shown or not: the reset button appears during a shot.
        struct Control {
            std::string name;
            Rect rect;
        };
        std::vector<Control> controls;
        // An ASSERT in here leaves only the lambda: a missing control is recorded as a failure and
        // the test goes on with the next one. The rectangle is read at once, while the control is
        // in the state the caller put it in.
        auto add = [&](const std::string& name, GameObject* g, bool mustShow) {
            ASSERT_NE(g, nullptr) << where << ": " << name;
            if (mustShow) {
                EXPECT_TRUE(g->activeInHierarchy()) << where << ": " << name << " is hidden";
            }
            controls.push_back({name, ScreenRectOf(*g->GetComponent<RectTransform>())});
            EXPECT_GT(controls.back().rect.width * controls.back().rect.height, 0) << where << ": " << name;
        };
        add("back", &hub->backButton->gameObject(), true);
        add("stars", hub->TotalStarsPanel.get(), true);
        add("previous", hub->PreviousLevelButton.get(), true);
        add("next", hub->NextLevelButton.get(), true);
        add("level panel", h.Find("/LevelCanvas/LevelPanel"), true);
        GameObject* reset = nullptr;
        // Searched by hand because the button is inactive until a shot. The scene check keeps out
        // an object of the same name in another loaded scene.
        for (const auto& obj : World::objects())
            if (!obj->destroyed() && obj->name() == "ResetButton" && obj->scene() == SceneManager::GetActiveScene()) reset = obj.get();
        // The first-time hint line, on the levels that have one.
        for (const auto& obj : World::objects())
            if (!obj->destroyed() && obj->name() == "HintText" && obj->activeInHierarchy()) add("hint", obj.get(), true);
        // Shown while a shot is under way: measured shown.
        ASSERT_NE(reset, nullptr) << where;
        // Shown just long enough to be measured, then hidden again before the pictures are
        // gathered, so the board is left as it was.
        reset->SetActive(true);
        add("reset", reset, true);
        reset->SetActive(false);

        // The playing area: every picture of the level's objects.
        std::vector<std::pair<std::string, Rect>> field;
        // Keeps what is really drawn on the board: active objects of the active scene with an
        // enabled renderer and a valid sprite. The background is left out since controls may lie
        // over it, and so is everything under a canvas, which is not part of the board.
        for (const auto& obj : World::objects()) {
            if (obj->destroyed() || !obj->activeInHierarchy() || obj->scene() != SceneManager::GetActiveScene()) continue;
            if (obj->name() == "Background" || UnderCanvas(*obj)) continue;
            if (auto* sr = obj->GetComponent<SpriteRenderer>(); sr && sr->enabled() && sr->sprite().valid())
                field.emplace_back(obj->name(), ToScreen(sr->bounds()));
        }
        // Without pictures the overlap checks below would pass with nothing to compare, so a board
        // that failed to build has to stop the test here.
        ASSERT_GT(field.size(), 4u) << where;

        GameObject* banner = h.Find("/HouseAds/Banner");
        // Checked again on every level, because the banner has to last through each board load for
        // its rectangle to mean anything.
        ASSERT_TRUE(banner && banner->activeInHierarchy()) << where << ": the banner is not up";
        const Rect bannerRect = ScreenRectOf(*banner->GetComponent<RectTransform>());

        const Rect screen{0, 0, float(s.w), float(s.h)};
        for (size_t i = 0; i < controls.size(); ++i) {
            const Control& c = controls[i];
            // Touching the border is allowed: on a 1080 wide screen a control may end at exactly
            // 1080.
            EXPECT_TRUE(c.rect.x >= 0 && c.rect.y >= 0 && c.rect.xMax() <= screen.width && c.rect.yMax() <= screen.height)
                << where << ": " << c.name << " leaves the screen " << Str(c.rect);
            EXPECT_FALSE(Overlap(c.rect, bannerRect)) << where << ": " << c.name << " " << Str(c.rect) << " under the banner";
            for (const auto& [name, r] : field)
                EXPECT_FALSE(Overlap(c.rect, r)) << where << ": " << c.name << " " << Str(c.rect) << " over " << name << " " << Str(r);
            // Starting at i + 1 compares each pair once and never a control with itself.
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(Overlap(c.rect, controls[j].rect)) << where << ": " << c.name << " over " << controls[j].name;
        }
    }
}

// Two phone shapes, 9:16 and the taller 9:19.5, and a 3:4 tablet. The generated names, such as
// 1080x1920, use only letters and digits because GoogleTest does not accept other punctuation in
// them.
INSTANTIATE_TEST_SUITE_P(Shapes, BoardLayout, ::testing::Values(Shape{1080, 1920}, Shape{1080, 2340}, Shape{1536, 2048}),
                         [](const auto& i) { return std::to_string(i.param.w) + "x" + std::to_string(i.param.h); });

} // namespace
