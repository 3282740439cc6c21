// The paged view's arithmetic on a small fixture (a canvas, a scroll view and N pages), and the
// real "How to play" guide opened from the home settings panel.
#include <gtest/gtest.h>

#include "engine/render/SpriteCache.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/shop/HowToPlay.h"
#include "game/shop/TabbedScroll.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;
using Carrom::TabbedScroll;

namespace {

// Plain pointers to what Make built; the struct owns nothing. The icons pointer stays null unless
// icons were asked for.
struct Pages {
    TabbedScroll* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    GameObject* icons = nullptr;
    // Pages are the content's children in order, so i has to be below the number of pages built.
    Vector2 PagePos(int i) const {
        return content->gameObject().transform().GetChild(i)->gameObject().GetComponent<RectTransform>()->anchoredPosition();
    }
};

// Tests fill this with designated initialisers, which have to follow the order of declaration, so
// a moved field can break their calls.
struct Options {
    int pages = 3;
    float width = 1080, height = 600;
    bool horizontal = true, vertical = false;
    // Zero is not the same as -1: it still builds an icon parent, only with no children, and hands
    // it to the view.
    int icons = -1; // -1: none
    // The share of the way covered per second. At the 60 frames a second the tests count on, 10
    // gives 10 / 60, a sixth per frame, and 60 gives the whole way.
    float rate = 10;
    int missingIcon = -1;
};

/// Builds the view; it starts in the next frame.
Pages Make(const Options& o) {
    GameObject* canvas = GameObject::Create("TestCanvas");
    canvas->AddComponent<RectTransform>();
    auto* c = canvas->AddComponent<Canvas>();
    c->matchWidthOrHeight = 0;
    GameObject* g = GameObject::Create("View");
    g->transform().SetParent(&canvas->transform(), false);
    Pages p;
    p.viewport = g->AddComponent<RectTransform>();
    p.viewport->SetSizeDelta({o.width, o.height});
    p.scroll = g->AddComponent<ScrollRect>();
    p.scroll->horizontal = o.horizontal;
    p.scroll->vertical = o.vertical;
    // Unrestricted movement leaves the content where the view or a test puts it, even past its
    // ends, such as x = 1620 in the layout test.
    p.scroll->movementType = ScrollRect::MovementType::Unrestricted;
    GameObject* content = GameObject::Create("Content");
    content->transform().SetParent(&g->transform(), false);
    p.content = content->AddComponent<RectTransform>();
    p.scroll->SetContent(p.content);
    for (int i = 0; i < o.pages; ++i) {
        GameObject* page = GameObject::Create("Page" + std::to_string(i));
        page->transform().SetParent(&content->transform(), false);
        page->AddComponent<RectTransform>();
    }
    // The view is added once the pages are in place. Its rate, sprites and icons are set just
    // after, still in time because it reads them when it starts.
    p.view = g->AddComponent<TabbedScroll>();
    p.view->decelerationRate = o.rate;
    if (o.icons >= 0) {
        p.view->unselectedPage = SpriteCache::Load("Sprites/UI/page_dot");
        p.view->selectedPage = SpriteCache::Load("Sprites/UI/page_dot_selected");
        p.icons = GameObject::Create("Icons");
        p.icons->transform().SetParent(&canvas->transform(), false);
        for (int i = 0; i < o.icons; ++i) {
            GameObject* icon = GameObject::Create("Icon" + std::to_string(i));
            icon->transform().SetParent(&p.icons->transform(), false);
            icon->AddComponent<RectTransform>();
            // The icon object is made even without its picture, so the icon count still equals the
            // page count and only the missing Image is put to the test.
            if (i != o.missingIcon) icon->AddComponent<Image>();
        }
        p.view->pageSelectionIcons = p.icons;
    }
    return p;
}

class PagedView : public ::testing::Test {
protected:
    Harness h;
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        h.Step();
    }
};

TEST_F(PagedView, LayoutOfThreePagesAcrossAFullWidthView) {
    Pages p = Make({});
    h.Step();
    EXPECT_TRUE(p.view->horizontal());
    // Three pages of 1080 make 3240 along the scroll direction; the other axis stays 0.
    EXPECT_EQ(p.content->sizeDelta(), (Vector2{3240, 0}));
    // The content moves opposite to its pages: page 0 sits at -1080, so the content goes to +1080
    // to bring it into the view.
    EXPECT_EQ(p.content->anchoredPosition(), (Vector2{1080, 0})) << "starting page 0";
    // Page i sits at i * 1080 - 3240 / 2 + 540, which gives -1080, 0 and 1080.
    EXPECT_EQ(p.PagePos(0), (Vector2{-1080, 0}));
    EXPECT_EQ(p.PagePos(1), (Vector2{0, 0}));
    EXPECT_EQ(p.PagePos(2), (Vector2{1080, 0}));
    ASSERT_EQ(p.view->pagePositions().size(), 3u);
    EXPECT_EQ(p.view->pagePositions()[2], (Vector2{-1080, 0}));
    // Pages are one view in canvas units.
    EXPECT_EQ(p.content->gameObject().transform().GetChild(1)->gameObject().GetComponent<RectTransform>()->sizeDelta(),
              (Vector2{1080, 600}));
    // Before the jump the content sits at (W / 2, H / 2).
    p.view->SetPagePositions();
    // Calling SetPagePositions by itself lays the pages out without going to one, so the content
    // is left at 3240 / 2 = 1620, and at 0 on the axis that does not scroll.
    EXPECT_EQ(p.content->anchoredPosition(), (Vector2{1620, 0}));
}

TEST_F(PagedView, PageSizeTruncatesAndTheFirstOffsetIsHalfAPage) {
    // Rounding would give 1080 here; the fraction is dropped instead.
    EXPECT_EQ(TabbedScroll::PageSize(1079.6f), 1079);
    EXPECT_EQ(TabbedScroll::PageSize(1081.f), 1081);
    Pages p = Make({.pages = 2, .width = 1081});
    h.Step();
    // W = 2162, first offset 540 (1081 / 2 truncated): pages at 540 - 1081 and 540.
    EXPECT_EQ(p.PagePos(0), (Vector2{-541, 0}));
    // Page 1 is 0 + 540 and page 0 is 540 - 1081 = -541, so with an odd width the pages are not
    // quite symmetric about the centre.
    EXPECT_EQ(p.PagePos(1), (Vector2{540, 0}));
}

TEST_F(PagedView, VerticalAndConfusedDirections) {
    Pages v = Make({.pages = 2, .height = 900, .horizontal = false, .vertical = true});
    // Neither view has started yet, as both do so in the Step below, so the warning expected at
    // the end is still to come.
    h.ClearLogs();
    Pages both = Make({.pages = 2, .horizontal = true, .vertical = true});
    h.Step();
    EXPECT_FALSE(v.view->horizontal());
    EXPECT_EQ(v.content->sizeDelta(), (Vector2{0, 1800}));
    // Vertical pages run downwards: the first is at 900 - 450 = 450 and the second one page height
    // lower, at -450.
    EXPECT_EQ(v.PagePos(0), (Vector2{0, 450}));
    EXPECT_EQ(v.PagePos(1), (Vector2{0, -450}));
    EXPECT_TRUE(both.view->horizontal());
    EXPECT_TRUE(h.LogContains("Confusing setting of horizontal/vertical direction. Default set to horizontal."));
}

TEST_F(PagedView, GlidesCoverASixthOfTheWayPerFrameAndStopAtTheEnds) {
    Pages p = Make({});
    h.Step();
    // NextScreen only sets the target and starts the glide; the content moves in the frames that
    // follow.
    p.view->NextScreen();
    h.Step();
    // One frame covers a sixth of 1080, so the content is 180 along, at 900.
    EXPECT_NEAR(p.content->anchoredPosition().x, 1080 - 1080 / 6.f, 0.01f);
    ASSERT_TRUE(h.StepUntil([&] { return !p.view->gliding(); }, 120));
    // Compared exactly, not with a tolerance: the end of a glide has to snap onto the page and
    // leave no small remainder.
    EXPECT_EQ(p.content->anchoredPosition(), (Vector2{0, 0})) << "placed exactly on the page";
    // The page number changes at the call, not when the glide ends. From page 1 the first call
    // goes to 2 and the other two have no page left to go to.
    p.view->NextScreen();
    p.view->NextScreen();
    p.view->NextScreen();
    EXPECT_EQ(p.view->currentPage(), 2) << "next on the last page stays there";
    ASSERT_TRUE(h.StepUntil([&] { return !p.view->gliding(); }, 120));
    p.view->SetPage(0);
    // The same limit at the other end: previous on page 0 stays on 0.
    p.view->PreviousScreen();
    EXPECT_EQ(p.view->currentPage(), 0);
    // A rate that covers the whole way in one frame arrives at once.
    Pages fast = Make({.rate = 60});
    h.Step();
    fast.view->NextScreen();
    h.Step();
    EXPECT_FALSE(fast.view->gliding());
    EXPECT_EQ(fast.content->anchoredPosition(), (Vector2{0, 0}));
}

TEST_F(PagedView, LeftoverInertiaDoesNotDisturbAGlide) {
    Pages p = Make({});
    h.Step();
    // At 60 frames a second this velocity alone would carry the content about 67 further in the
    // first frame, to roughly 833 instead of 900.
    p.scroll->SetVelocity({-4000, 0});
    p.view->NextScreen();
    h.Step();
    EXPECT_NEAR(p.content->anchoredPosition().x, 900, 0.01f);
    ASSERT_TRUE(h.StepUntil([&] { return !p.view->gliding(); }, 120));
    // A few frames after the arrival, since a velocity that was only held back during the glide
    // would start to move the content now.
    h.Step(5);
    EXPECT_EQ(p.content->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(p.scroll->velocity(), (Vector2{0, 0}));
}

TEST_F(PagedView, NearestPageAndAHandDraggedContent) {
    Pages p = Make({});
    h.Step();
    // Exactly between pages 1 and 2: the lower one.
    p.content->SetAnchoredPosition({-540, 0});
    EXPECT_EQ(p.view->GetNearestPage(), 1);
    // Dragged by hand to page 2, the view still counts page 0: next goes to page 1.
    p.content->SetAnchoredPosition({-1080, 0});
    EXPECT_EQ(p.view->currentPage(), 0);
    p.view->NextScreen();
    EXPECT_EQ(p.view->currentPage(), 1);
}

TEST_F(PagedView, PageIconsNeedOnePerPage) {
    h.ClearLogs();
    // Three views in one scene: four icons for three pages, no pages at all, and a matching set.
    // The first must give up its icons but still work as a view.
    Pages wrong = Make({.icons = 4});
    Pages none = Make({.pages = 0, .icons = 0});
    Pages right = Make({.icons = 3});
    h.Step();
    EXPECT_FALSE(wrong.view->showPageSelection());
    EXPECT_TRUE(h.LogContains("Different count of pages and selection icons - will not show page selection"));
    EXPECT_EQ(none.view->pageCount(), 0);
    // With no pages there is no valid index, so both calls have to leave the view alone instead of
    // reading an empty list of positions.
    none.view->NextScreen();
    none.view->SetPage(3);
    EXPECT_TRUE(h.LogContains("its content has no pages"));
    ASSERT_TRUE(right.view->showPageSelection());
    // Compares the sprite's asset path, so it tells which picture is shown and not merely that
    // there is one.
    auto selected = [&](int i) {
        return right.icons->transform().GetChild(i)->gameObject().GetComponent<Image>()->sprite().assetPath ==
               "Sprites/UI/page_dot_selected";
    };
    EXPECT_TRUE(selected(0));
    right.view->NextScreen();
    // The icons are checked after the glide has ended, when the new page has settled.
    ASSERT_TRUE(h.StepUntil([&] { return !right.view->gliding(); }, 120));
    EXPECT_FALSE(selected(0));
    EXPECT_TRUE(selected(1));

    // An icon without a picture is reported and skipped.
    Pages broken = Make({.icons = 3, .missingIcon = 1});
    h.Step();
    EXPECT_TRUE(h.LogContains("Page selection icon at position 1 is missing Image component"));
    broken.view->NextScreen();
    // The glide goes to page 1, the very one whose icon has no Image, so the page must still
    // change when its icon cannot.
    ASSERT_TRUE(h.StepUntil([&] { return !broken.view->gliding(); }, 120));
    EXPECT_EQ(broken.view->currentPage(), 1);
}

TEST(HowToPlayGuide, OpensFromSettingsAndPagesThroughItsFourPages) {
    // Each screen shape gets its own harness, which is destroyed at the end of the pass, so the
    // second run starts at the home screen again.
    for (auto [w, hgt] : {std::pair{1080, 1920}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        HarnessOptions o;
        o.width = w;
        o.height = hgt;
        Harness h(o);
        ASSERT_TRUE(h.ok());
        h.Step();
        ASSERT_TRUE(h.TapObject("/HomeCanvas/SettingsButton"));
        // Gives the settings panel time to open before its help button is tapped.
        h.StepSeconds(0.4f);
        ASSERT_TRUE(h.TapObject("/HomeCanvas/Settings/Panel/HelpButton"));
        h.Step(2);
        auto* guide = h.Find("/HowToPlay")->GetComponent<Carrom::HowToPlay>();
        ASSERT_TRUE(guide->isOpen());
        TabbedScroll* pages = guide->pages.get();
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->pageCount(), 4);
        EXPECT_TRUE(pages->showPageSelection());
        // Each page fills the view on this screen shape.
        auto* view = h.Find("/HowToPlay/Guide/Popup/Pages")->GetComponent<RectTransform>();
        auto* first = h.Find("/HowToPlay/Guide/Popup/Pages/Content/Aim")->GetComponent<RectTransform>();
        EXPECT_NEAR(first->rect().width, view->rect().width, 1);
        EXPECT_NEAR(first->rect().height, view->rect().height, 1);
        for (int i = 1; i < 4; ++i) {
            ASSERT_TRUE(h.TapObject("/HowToPlay/Guide/Popup/NextButton"));
            // Each tap waits for the glide to end, so three taps go through pages 1, 2 and 3 one
            // at a time.
            ASSERT_TRUE(h.StepUntil([&] { return !pages->gliding(); }, 120));
            EXPECT_EQ(pages->currentPage(), i);
        }
        ASSERT_TRUE(h.TapObject("/HowToPlay/Guide/Popup/PrevButton"));
        ASSERT_TRUE(h.StepUntil([&] { return !pages->gliding(); }, 120));
        EXPECT_EQ(pages->currentPage(), 2);
        // The back key closes the guide and stays on the home screen; it opens again on page one.
        h.PressBack();
        h.Step(2);
        EXPECT_FALSE(guide->isOpen());
        EXPECT_EQ(h.Find("/HomeCanvas") != nullptr, true);
        guide->Open();
        h.Step();
        EXPECT_EQ(pages->currentPage(), 0);
    }
}

} // namespace
