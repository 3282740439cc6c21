// Every screen a new player reaches, on the phone and tablet shapes: no two controls that take
// input overlap, none lies over the playing area, and each is on screen. Measured from the
// objects' real rectangles; the per-screen layout tests check the states only they set up.
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/hub/HomeSceneScript.h"
#include "tools/level-solver/LevelPlay.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;

namespace {

struct Shape {
    int w, h;
};

// A pixel of slack: rectangles that only touch do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x + 1 < b.xMax() && b.x + 1 < a.xMax() && a.y + 1 < b.yMax() && b.y + 1 < a.yMax();
}

std::string Str(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " + std::to_string(int(r.width)) + " x " +
           std::to_string(int(r.height)) + ")";
}

std::string PathOf(const GameObject& g) {
    std::string p;
    for (const GameObject* o = &g; o; o = o->parentObject()) p = "/" + o->name() + p;
    return p;
}

bool Within(const GameObject& child, const GameObject& parent) {
    for (const GameObject* o = &child; o; o = o->parentObject())
        if (o == &parent) return true;
    return false;
}

Rect WorldToScreen(const Rect& world) {
    Camera* cam = Camera::main();
    Vector3 a = cam->WorldToScreenPoint({world.x, world.y, 0});
    Vector3 b = cam->WorldToScreenPoint({world.xMax(), world.yMax(), 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

struct Control {
    GameObject* g;
    std::string path;
    Rect rect;
};

/// The part of a control a scroll view lets the player touch: clipped to every viewport it lies in.
std::optional<Rect> Touchable(GameObject& g, Rect r) {
    for (GameObject* p = g.parentObject(); p; p = p->parentObject()) {
        auto* scroll = p->GetComponent<ScrollRect>();
        RectTransform* view = scroll ? scroll->viewportRect() : nullptr;
        if (!view) continue;
        Rect v = view->GetScreenRect();
        float x0 = std::max(r.x, v.x), y0 = std::max(r.y, v.y), x1 = std::min(r.xMax(), v.xMax()), y1 = std::min(r.yMax(), v.yMax());
        if (x1 <= x0 || y1 <= y0) return std::nullopt;
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    return r;
}

/// The controls a player can touch now: shown, switched on and interactable.
std::vector<Control> Controls() {
    std::vector<Control> out;
    for (const auto& obj : World::objects()) {
        if (obj->destroyed() || !obj->activeInHierarchy()) continue;
        auto* s = obj->GetComponent<Selectable>();
        auto* rt = obj->GetComponent<RectTransform>();
        if (!s || !rt || !s->IsInteractable()) continue;
        if (auto r = Touchable(*obj, rt->GetScreenRect())) out.push_back({obj.get(), PathOf(*obj), *r});
    }
    return out;
}

void Check(const Harness& h, const std::string& where, const std::vector<Rect>& playingArea) {
    const std::vector<Control> controls = Controls();
    EXPECT_FALSE(controls.empty()) << where << ": no control to touch";
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        EXPECT_TRUE(c.rect.x >= -0.5f && c.rect.y >= -0.5f && c.rect.xMax() <= h.width() + 0.5f && c.rect.yMax() <= h.height() + 0.5f)
            << where << ": " << c.path << " " << Str(c.rect) << " is off the screen";
        for (const Rect& area : playingArea)
            EXPECT_FALSE(Overlap(c.rect, area)) << where << ": " << c.path << " " << Str(c.rect) << " covers the board " << Str(area);
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Control& d = controls[j];
            if (Within(*c.g, *d.g) || Within(*d.g, *c.g)) continue;
            EXPECT_FALSE(Overlap(c.rect, d.rect)) << where << ": " << c.path << " " << Str(c.rect) << " covers " << d.path << " "
                                                  << Str(d.rect);
        }
    }
}

class ScreensLayout : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreensLayout, NoControlCoversAnotherOrTheBoard) {
    const Shape s = GetParam();
    HarnessOptions o;
    o.width = s.w;
    o.height = s.h;
    o.scene = "HomeScene";
    o.realServices = true;
    Harness h(o);
    ASSERT_TRUE(h.ok());
    const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    h.StepSeconds(2.2f);

    // The home board and its power bar: the striker is shot from there.
    auto homeBoard = [&] {
        std::vector<Rect> area;
        for (const char* path : {"/HomeBoard", "/PowerBar"}) {
            GameObject* g = h.Find(path);
            if (auto* sr = g ? g->GetComponent<SpriteRenderer>() : nullptr) area.push_back(WorldToScreen(sr->bounds()));
        }
        // A button right against the bar reads as part of it: keep a little air below the bar.
        if (area.size() == 2) area[1] = {area[1].x, area[1].y - 16, area[1].width, area[1].height + 16};
        return area;
    };
    ASSERT_EQ(homeBoard().size(), 2u);
    Check(h, size + " home", homeBoard());

    ASSERT_TRUE(h.TapObject("/HomeCanvas/SettingsButton"));
    h.StepSeconds(0.5f);
    ASSERT_TRUE(h.Find("/HomeCanvas/Settings/Panel")->activeInHierarchy());
    Check(h, size + " home settings", homeBoard());
    ASSERT_TRUE(h.TapObject("/HomeCanvas/SettingsButton"));
    h.StepSeconds(0.5f);

    ASSERT_TRUE(h.TapObject("/ClassicCanvas/ClassicButton"));
    h.StepSeconds(0.5f);
    Check(h, size + " classic setup", {});
    h.PressBack();
    h.StepSeconds(0.5f);

    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    for (const char* scene : {"LevelSelect", "LevelRange", "Shop"}) {
        ASSERT_TRUE(h.LoadScene(scene));
        h.StepSeconds(1.f);
        Check(h, size + " " + scene, {});
    }
    levelplay::LoadBoard(h, 1);
    h.StepSeconds(1.f);
    Check(h, size + " board", {WorldToScreen({-7, -7, 14, 14})});

    // The editor and the matches are reached from the home screen, as a player does.
    auto home = [&] {
        ASSERT_TRUE(h.LoadScene("HomeScene"));
        h.StepSeconds(1.f);
    };
    home();
    ASSERT_TRUE(h.TapObject("/HomeCanvas/SettingsButton"));
    h.StepSeconds(0.5f);
    ASSERT_TRUE(h.TapObject("/HomeCanvas/Settings/Panel/LevelEditorButton"));
    h.StepSeconds(1.f);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "LevelEditor");
    // Its board sits a unit below the middle; the match boards are 14 units square.
    Check(h, size + " editor", {WorldToScreen({-7, -8, 14, 14})});
    for (const char* start : {"TwoPlayerStart", "FourPlayerStart"}) {
        home();
        ASSERT_TRUE(h.TapObject("/ClassicCanvas/ClassicButton"));
        h.StepSeconds(0.5f);
        ASSERT_TRUE(h.TapObject(std::string("/ClassicCanvas/ClassicPanel/Panel/") + start));
        h.StepSeconds(1.f);
        ASSERT_EQ(SceneManager::GetActiveScene()->name().rfind("Gameplay", 0), 0u) << start;
        Check(h, size + " " + SceneManager::GetActiveScene()->name(), {WorldToScreen({-7, -7, 14, 14})});
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensLayout, ::testing::Values(Shape{1080, 1920}, Shape{1080, 2340}, Shape{1536, 2048}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

} // namespace
