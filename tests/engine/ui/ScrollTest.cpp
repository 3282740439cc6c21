// Scroll views: dragging moves the content, the ends clamp it, inertia carries it on and dies
// away, the viewport clips hits, and the normalized position and velocity can be set.
#include "UiTestSupport.h"

#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// A 400-high viewport over a column of ten 100-high rows (1000 high content, top-anchored).
constexpr const char* kList = R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
  {"name":"Scroll","components":[{"type":"RectTransform","sizeDelta":[600,400]},{"type":"Image"},
     {"type":"ScrollRect","content":"Scroll/Viewport/Content","viewport":"Scroll/Viewport","horizontal":false}],
   "children":[{"name":"Viewport","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}],
     "children":[{"name":"Content","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],
        "sizeDelta":[0,0]},{"type":"VerticalLayoutGroup","childForceExpandWidth":true},
        {"type":"ContentSizeFitter","verticalFit":"preferred"}],
      "children":[
        {"name":"Row0","components":[{"type":"RectTransform","sizeDelta":[0,100]},{"type":"Image"},{"type":"Button"}]},
        {"name":"Row1","components":[{"type":"RectTransform","sizeDelta":[0,100]},{"type":"Image"}]},
        {"name":"Row2","components":[{"type":"RectTransform","sizeDelta":[0,100]},{"type":"Image"}]},
        {"name":"Row3","components":[{"type":"RectTransform","sizeDelta":[0,100]},{"type":"Image"}]},
        {"name":"Row4","components":[{"type":"RectTransform","sizeDelta":[0,100]},{"type":"Image"}]},
        {"name":"Row5","components":[{"type":"RectTransform","sizeDelta":[0,100]},{"type":"Image"}]},
        {"name":"Row6","components":[{"type":"RectTransform","sizeDelta":[0,100]},{"type":"Image"}]},
        {"name":"Row7","components":[{"type":"RectTransform","sizeDelta":[0,100]},{"type":"Image"}]},
        {"name":"Row8","components":[{"type":"RectTransform","sizeDelta":[0,100]},{"type":"Image"}]},
        {"name":"Row9","components":[{"type":"RectTransform","sizeDelta":[0,100]},{"type":"Image"}]}]}]}]}
]})";

struct ListUi : uitest::Ui {
    ListUi() {
        Build(kList);
        scroll = GameObject::Find("Canvas/Scroll")->GetComponent<ScrollRect>();
        content = scroll->content();
        view = scroll->viewportRect()->GetScreenRect();
    }
    float y() const { return content->anchoredPosition().y; }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Rect view;
};

} // namespace

TEST(ScrollTest, DragMovesTheContentAndTheEndsClampIt) {
    ListUi ui;
    ASSERT_TRUE(ui.content);
    EXPECT_NEAR(ui.content->rect().height, 1000, 0.01f);
    Vector2 c = ui.view.center();
    // Upward drag by 150 px scrolls the list up by 150 canvas units (scale 1 here); horizontal motion is ignored.
    ui.harness.Drag(c, c + Vector2{80, 150}, 5, false);
    EXPECT_NEAR(ui.y(), 150, 0.01f);
    EXPECT_NEAR(ui.content->anchoredPosition().x, 0, 0);
    ui.harness.Release();
    ui.harness.Step();

    // Far past the end: the content stops with its bottom on the viewport's bottom (1000 - 400).
    ui.scroll->StopMovement();
    ui.harness.Drag(c, c + Vector2{0, 1500}, 10);
    EXPECT_NEAR(ui.y(), 600, 0.01f);
    ui.harness.StepSeconds(1);
    EXPECT_NEAR(ui.y(), 600, 0.01f);
    EXPECT_NEAR(ui.scroll->normalizedPosition().y, 0, 1e-4f);

    // And back past the top.
    ui.harness.Drag(c, c + Vector2{0, -1500}, 10);
    ui.harness.StepSeconds(1);
    EXPECT_NEAR(ui.y(), 0, 0.01f);
    EXPECT_NEAR(ui.scroll->normalizedPosition().y, 1, 1e-4f);
}

TEST(ScrollTest, ReleasedContentCoastsAndSlowsDown) {
    ListUi ui;
    Vector2 c = ui.view.center();
    ui.harness.Drag(c, c + Vector2{0, 60}, 10);
    float atRelease = ui.y();
    float v0 = ui.scroll->velocity().y;
    EXPECT_GT(v0, 100);
    EXPECT_GT(atRelease, 60); // the frame of the release already coasts
    ui.harness.Step(10);
    float v1 = ui.scroll->velocity().y;
    EXPECT_GT(ui.y(), atRelease);
    EXPECT_LT(v1, v0);
    // About 0.135 of the speed is left after a second.
    ui.harness.StepSeconds(1);
    EXPECT_NEAR(ui.scroll->velocity().y, v1 * 0.135f, v1 * 0.135f * 0.05f + 1);
    ui.harness.StepSeconds(5);
    EXPECT_EQ(ui.scroll->velocity().y, 0);
    float rest = ui.y();
    ui.harness.Step(5);
    EXPECT_EQ(ui.y(), rest);
}

TEST(ScrollTest, PositionAndVelocityCanBeSetAndTheViewportClipsHits) {
    ListUi ui;
    ui.scroll->SetVerticalNormalizedPosition(0.5f); // halfway: 300 of 600 scrolled
    EXPECT_NEAR(ui.y(), 300, 0.01f);
    EXPECT_NEAR(ui.scroll->normalizedPosition().y, 0.5f, 1e-4f);

    ui.scroll->SetVelocity({0, 600});
    ui.harness.Step();
    EXPECT_GT(ui.y(), 300);

    // Row0 is now scrolled out above the viewport: its rect is on screen but clipped away.
    ui.scroll->SetVerticalNormalizedPosition(0);
    ui.scroll->StopMovement();
    Rect row0 = GameObject::Find("Canvas/Scroll/Viewport/Content/Row0")->GetComponent<RectTransform>()->GetScreenRect();
    ASSERT_GT(row0.y, ui.view.yMax());
    EXPECT_EQ(EventSystem::RaycastAt(row0.center()), nullptr);

    // A press on a button inside the list that turns into a drag scrolls and does not click.
    ui.scroll->SetVerticalNormalizedPosition(1);
    int clicks = 0;
    GameObject::Find("Canvas/Scroll/Viewport/Content/Row0")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Vector2 onRow0 = *ui.harness.ScreenPointOf("Canvas/Scroll/Viewport/Content/Row0");
    ui.harness.Drag(onRow0, onRow0 + Vector2{0, 120}, 4);
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(ui.y(), 100);
    ui.scroll->SetVerticalNormalizedPosition(1);
    ui.scroll->StopMovement();
    ui.harness.TapObject("Canvas/Scroll/Viewport/Content/Row0");
    EXPECT_EQ(clicks, 1);
}
