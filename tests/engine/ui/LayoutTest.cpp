// Rect maths (anchors, pivot, anchored position, offsets, nested scale) at two screen sizes, and
// the layout groups placing children.
#include "UiTestSupport.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Four ways to state a rect. Center leaves out its anchors and pivot, so the defaults (the middle)
// are tested too. TopLeft hangs from a point. Stretch is given by offsets instead of a size. Inner
// adds a 2x scale inside a parent that is itself stretched.
constexpr const char* kTree = R"({"name":"Canvas","components":[{"type":"Canvas"},{"type":"RectTransform"}],
 "children":[
  {"name":"Center","components":[{"type":"RectTransform","anchoredPosition":[100,-50],"sizeDelta":[200,100]}]},
  {"name":"TopLeft","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],
     "anchoredPosition":[10,-20],"sizeDelta":[100,50]}]},
  {"name":"Stretch","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],
     "offsetMin":[10,20],"offsetMax":[-30,-40]}],
   "children":[{"name":"Inner","transform":{"scale":[2,2,1]},"components":[{"type":"RectTransform",
     "anchorMin":[1,0],"anchorMax":[1,0],"pivot":[1,0],"anchoredPosition":[-5,5],"sizeDelta":[50,50]}]}]}
 ]})";

// Compares field by field to a hundredth of a pixel, so a failure shows which edge or size is off.
// `what` names the rect, since one test checks several.
void ExpectRect(Rect actual, Rect expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

// Canvas units to screen pixels. Position scales along with size because both spaces have their
// origin at the bottom-left corner.
Rect Scaled(Rect r, float s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

// gtest's ASSERT macros need a function returning void, so a missing path is recorded with EXPECT
// and null is returned.
RectTransform* RT(const char* path) {
    GameObject* g = GameObject::Find(path);
    EXPECT_TRUE(g) << path;
    return g ? g->GetComponent<RectTransform>() : nullptr;
}

} // namespace

TEST(LayoutTest, RectsFollowAnchorsPivotAndOffsetsAtReferenceAndScaledScreens) {
    struct Case {
        int w, h;
    };
    // The first size is the reference, where the scale is 1. The second has another aspect ratio:
    // 1536/1080 = 1.422 and 2048/1920 = 1.067, whose geometric mean is about 1.232.
    for (Case c : {Case{1080, 1920}, Case{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        uitest::Ui ui(c.w, c.h);
        ASSERT_TRUE(ui.Build(kTree));
        // Width and height matched half and half, in log space.
        float s = std::exp(0.5f * std::log(c.w / 1080.f) + 0.5f * std::log(c.h / 1920.f));
        auto* canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
        // With two different ratios the canvas keeps neither reference side: 1536x2048 comes out
        // at about 1247 by 1663 units.
        float W = c.w / s, H = c.h / s; // canvas units

        // Anchor at the canvas middle, plus the anchored position, less half the size for the
        // centred pivot. At the reference size: x = 540 + 100 - 100 = 540, y = 960 - 50 - 50 =
        // 860.
        ExpectRect(RT("Canvas/Center")->GetScreenRect(), Scaled({W / 2 + 100 - 100, H / 2 - 50 - 50, 200, 100}, s), "center");
        // y grows upwards, so a top pivot 20 below the canvas top puts the bottom edge 50 lower
        // still: 1850 at the reference size.
        ExpectRect(RT("Canvas/TopLeft")->GetScreenRect(), Scaled({10, H - 20 - 50, 100, 50}, s), "top-left");
        // The offsets are signed distances from the anchored corners: the width loses 10 on the
        // left and 30 on the right, the height 20 below and 40 above.
        ExpectRect(RT("Canvas/Stretch")->GetScreenRect(), Scaled({10, 20, W - 40, H - 60}, s), "stretch");
        // Scaled 2x about its pivot, the bottom-right corner of the parent less (5, -5).
        float px = 10 + (W - 40) - 5, py = 20 + 5;
        // The scale leaves the pivot where it is, so 50 units become 100 growing left and up. At
        // the reference size the pivot is at (1045, 25) and the rect spans x 945 to 1045. The
        // anchored offset (-5, 5) is not doubled.
        ExpectRect(RT("Canvas/Stretch/Inner")->GetScreenRect(), Scaled({px - 100, py, 100, 100}, s), "inner");

        RectTransform* stretch = RT("Canvas/Stretch");
        // Offsets and rect() stay in canvas units at both screen sizes; only the screen rect
        // carries the factor.
        EXPECT_NEAR(stretch->offsetMin().x, 10, 1e-4f);
        EXPECT_NEAR(stretch->offsetMax().y, -40, 1e-4f);
        EXPECT_NEAR(stretch->rect().width, W - 40, 0.01f);
        // The Transform carries the pivot's local position.
        Vector3 lp = GameObject::Find("Canvas/Center")->transform().localPosition();
        // Measured here from the canvas's bottom-left corner, not from the anchor: (100, -50)
        // reads as (640, 910) at the reference size.
        EXPECT_NEAR(lp.x, W / 2 + 100, 0.01f);
        EXPECT_NEAR(lp.y, H / 2 - 50, 0.01f);
    }
}

TEST(LayoutTest, SizeAndEdgeHelpersKeepTheRectConsistent) {
    // The default screen is the reference size, so one canvas unit is one pixel and the numbers
    // below need no scaling.
    uitest::Ui ui;
    ASSERT_TRUE(ui.Build(kTree));
    RectTransform* stretch = RT("Canvas/Stretch");
    // The anchors span the full 1080 units, so a width of 500 has to come from the offsets, which
    // must now differ by -580.
    stretch->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_NEAR(stretch->rect().width, 500, 0.01f);
    EXPECT_NEAR(stretch->anchorMax().x, 1, 0); // anchors kept

    RectTransform* center = RT("Canvas/Center");
    // The inset runs from the parent's top edge to the rect's top edge: the top lands at 1890 and,
    // with a height of 80, the bottom at 1810.
    center->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 30, 80);
    Rect r = center->GetScreenRect();
    EXPECT_NEAR(r.yMax(), 1920 - 30, 0.01f);
    EXPECT_NEAR(r.height, 80, 0.01f);

    // Moving the offsets moves the corners and keeps the other corner.
    stretch->SetOffsetMin({0, 0});
    Rect s = stretch->GetScreenRect();
    EXPECT_NEAR(s.x, 0, 0.01f);
    // The top edge still follows the offset of -40, giving 1880, although the bottom corner moved.
    EXPECT_NEAR(s.yMax(), 1920 - 40, 0.01f);
}

TEST(LayoutTest, GroupsPlaceActiveChildrenWithPaddingSpacingAndAlignment) {
    uitest::Ui ui;
    // The Row's numbers fix the padding order: left 10, top 30 and bottom 40 come first, third and
    // fourth. Hidden sits between A and B with a width of 999, so counting it by mistake would
    // shift B far to the right.
    ASSERT_TRUE(ui.Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Row","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],
         "sizeDelta":[1000,300]},{"type":"HorizontalLayoutGroup","padding":[10,20,30,40],"spacing":5,
         "childAlignment":"MiddleLeft"}],
       "children":[
        {"name":"A","components":[{"type":"RectTransform","sizeDelta":[100,50]}]},
        {"name":"Hidden","active":false,"components":[{"type":"RectTransform","sizeDelta":[999,50]}]},
        {"name":"B","components":[{"type":"RectTransform","sizeDelta":[200,100],"pivot":[0,0]}]}]},
      {"name":"Column","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
         "sizeDelta":[400,1000]},{"type":"VerticalLayoutGroup","spacing":10,"childForceExpandWidth":true,
         "padding":[0,0,0,0]}],
       "children":[
        {"name":"A","components":[{"type":"RectTransform","sizeDelta":[100,50]}]},
        {"name":"B","components":[{"type":"RectTransform","sizeDelta":[100,70]}]}]},
      {"name":"Grid","components":[{"type":"RectTransform","anchorMin":[0.5,1],"anchorMax":[0.5,1],"pivot":[0.5,1],
         "sizeDelta":[700,0]},{"type":"GridLayoutGroup","cellSize":[200,150],"spacing":[20,10],
         "constraint":"fixedColumnCount","constraintCount":3,"padding":[0,0,5,5],"childAlignment":"UpperCenter"},
         {"type":"ContentSizeFitter","verticalFit":"preferred"}],
       "children":[
        {"name":"1","components":[{"type":"RectTransform"}]},{"name":"2","components":[{"type":"RectTransform"}]},
        {"name":"3","components":[{"type":"RectTransform"}]},{"name":"4","components":[{"type":"RectTransform"}]}]}
    ]})"));
    // Row: top-left of the screen, 300 high; children centred in the 230 px between the paddings.
    float rowTop = 1920;
    // The centre line is at 1920 - 30 - 115 = 1775, so A's bottom is at 1750.
    ExpectRect(RT("Canvas/Row/A")->GetScreenRect(), {10, rowTop - 30 - 115 - 25, 100, 50}, "row A");
    // Hidden takes neither width nor spacing, so B starts at 115. B's pivot is its corner while
    // A's is the default, and both are centred alike: placement goes by the rect, not the pivot.
    ExpectRect(RT("Canvas/Row/B")->GetScreenRect(), {10 + 100 + 5, rowTop - 30 - 115 - 50, 200, 100}, "row B");

    // Column: widths forced to the group's, heights kept, from the top.
    ExpectRect(RT("Canvas/Column/A")->GetScreenRect(), {0, 1000 - 50, 400, 50}, "column A");
    ExpectRect(RT("Canvas/Column/B")->GetScreenRect(), {0, 1000 - 50 - 10 - 70, 400, 70}, "column B");

    // Grid: three columns centred in 700, two rows; the fitter grows the height to fit them.
    RectTransform* grid = RT("Canvas/Grid");
    // Four cells at three per row make two rows, 320 high in all. The sizeDelta height of 0 in the
    // tree is replaced by the fitter.
    EXPECT_NEAR(grid->rect().height, 5 + 150 + 10 + 150 + 5, 0.01f);
    // The grid's left edge is at 540 - 350 = 190. The cells take 3 * 200 + 2 * 20 = 640, and half
    // of the remaining 60 brings the first to 220.
    float left = 540 - 350 + (700 - 640) / 2.f;
    ExpectRect(RT("Canvas/Grid/1")->GetScreenRect(), {left, 1920 - 5 - 150, 200, 150}, "cell 1");
    // The fourth cell opens the second row. The pivot is on the grid's top edge, so the fitted
    // height grows downwards and row one stays put.
    ExpectRect(RT("Canvas/Grid/4")->GetScreenRect(), {left, 1920 - 5 - 150 - 10 - 150, 200, 150}, "cell 4");

    // Adding a child and activating another take effect at the next query.
    GameObject* extra = GameObject::Create("5");
    extra->AddComponent<RectTransform>();
    extra->transform().SetParent(&GameObject::Find("Canvas/Grid")->transform(), false);
    // No frame is stepped in between, so the query itself must bring the layout up to date. The
    // fifth cell takes the second column, 200 + 20 further right.
    ExpectRect(RT("Canvas/Grid/5")->GetScreenRect(), {left + 220, 1920 - 5 - 150 - 10 - 150, 200, 150}, "cell 5");
    // Cells made since that query grow the fitted grid when the grid itself is asked next.
    for (const char* name : {"6", "7"}) {
        GameObject* cell = GameObject::Create(name);
        cell->AddComponent<RectTransform>();
        cell->transform().SetParent(&GameObject::Find("Canvas/Grid")->transform(), false);
    }
    // Seven cells need a third row: 480. Asking the grid, not a cell, checks that a parent's size
    // also picks up new children.
    EXPECT_NEAR(grid->rect().height, 5 + 3 * 150 + 2 * 10 + 5, 0.01f);
    GameObject::Find("Canvas/Row")->transform().Find("Hidden")->gameObject().SetActive(true);
    // Hidden takes its sibling place between A and B, pushing B to 1119. That is beyond the Row's
    // width of 1000: children are not shrunk to fit.
    ExpectRect(RT("Canvas/Row/B")->GetScreenRect(), {10 + 100 + 5 + 999 + 5, rowTop - 30 - 115 - 50, 200, 100}, "row B after");
}
