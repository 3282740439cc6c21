/*
 * Lays the children of a scroll view's content out as pages and moves the content so that one of
 * them fills the view. Start measures and places the pages and stores, for each, the content
 * position that shows it; SetPage jumps to such a position, while LerpToPage sets it as a target
 * that Update approaches frame by frame. The page icons follow the page nearest to the content
 * during a glide. Until the positions exist, the page changes do nothing.
 */
#include "game/shop/TabbedScroll.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::TabbedScroll, TabbedScroll, "TabbedScroll");

namespace {
const bool registered = [] {
    using engine::ui::Actions;
    using Fn = std::function<void(TabbedScroll&, const engine::ActionArg&)>;
    Actions::Register<TabbedScroll>("TabbedScroll", "NextScreen", Fn([](TabbedScroll& t, const engine::ActionArg&) { t.NextScreen(); }));
    Actions::Register<TabbedScroll>("TabbedScroll", "PreviousScreen",
                                    Fn([](TabbedScroll& t, const engine::ActionArg&) { t.PreviousScreen(); }));
    return true;
}();
} // namespace

void TabbedScroll::Read(engine::PropertyReader& r) {
    startingPage = r.Int("startingPage", startingPage);
    decelerationRate = r.Float("decelerationRate", decelerationRate);
    r.Ref("prevButton", prevButton, true);
    r.Ref("nextButton", nextButton, true);
    std::string u = r.String("unselectedPage"), s = r.String("selectedPage");
    // An empty name leaves the sprite as it was. Both sprites are needed, or InitPageSelection
    // keeps the icons off.
    if (!u.empty()) unselectedPage = engine::SpriteCache::Load(u);
    if (!s.empty()) selectedPage = engine::SpriteCache::Load(s);
    r.Ref("pageSelectionIcons", pageSelectionIcons, true);
    fastSwipeThresholdTime = r.Float("fastSwipeThresholdTime", fastSwipeThresholdTime);
    fastSwipeThresholdDistance = r.Int("fastSwipeThresholdDistance", fastSwipeThresholdDistance);
}

// The test is negated so that NaN, for which each comparison is false, takes the maximum too
// instead of reaching the cast, where the result would be undefined. A length of 799.9 gives 799.
int TabbedScroll::PageSize(float viewportLength) {
    // Truncated toward zero, as the page arithmetic is whole canvas units.
    if (!(viewportLength < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(viewportLength);
}

// The order matters: the page count feeds the layout, the layout fills the positions SetPage looks
// up, and InitPageSelection must collect the icons before the first one can be marked.
void TabbedScroll::Start() {
    _scrollRectComponent = GetComponent<engine::ScrollRect>();
    _scrollRectRect = GetComponent<engine::RectTransform>();
    _container = _scrollRectComponent ? _scrollRectComponent->content() : nullptr;
    if (!_scrollRectComponent || !_container) {
        spdlog::error("paged view '{}': needs a scroll view with a content on the same object", gameObject().name());
        return;
    }
    // Counted once here; pages added to the content later are not part of the layout or of the
    // range that Clamp allows.
    _pageCount = _container->gameObject().transform().childCount();
    const bool h = _scrollRectComponent->horizontal, v = _scrollRectComponent->vertical;
    if (h && !v) _horizontal = true;
    else if (v && !h) _horizontal = false;
    else {
        spdlog::warn("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        _horizontal = true;
    }
    _lerp = false;
    if (_pageCount == 0) spdlog::warn("paged view '{}': its content has no pages", gameObject().name());
    SetPagePositions();
    SetPage(startingPage);
    InitPageSelection();
    if (_showPageSelection) SetPageSelection(Clamp(startingPage));
    if (nextButton)
        if (auto* b = nextButton->GetComponent<engine::Button>()) b->onClick.AddListener([this] { NextScreen(); });
    if (prevButton)
        if (auto* b = prevButton->GetComponent<engine::Button>()) b->onClick.AddListener([this] { PreviousScreen(); });
    started_ = true;
}

// The content is sized to hold the pages end to end, and they are placed around its centre. With
// three pages of 800 units, W is 2400 and ox is 400, so the pages sit at x = -800, 0 and 800. In a
// column the first page is the topmost, so y runs from 800 down to -800.
void TabbedScroll::SetPagePositions() {
    if (!_container || !_scrollRectRect) return;
    engine::Rect view = _scrollRectRect->rect();
    const int size = PageSize(_horizontal ? view.width : view.height);
    _fastSwipeThresholdMaxLimit = size;
    int W = 0, H = 0, ox = 0, oy = 0;
    if (_horizontal) {
        W = _pageCount * size;
        ox = size / 2;
    } else {
        H = _pageCount * size;
        oy = size / 2;
    }
    _container->SetSizeDelta({static_cast<float>(W), static_cast<float>(H)});
    // Holds only until a page is chosen; in Start, SetPage follows at once and replaces it.
    _container->SetAnchoredPosition({static_cast<float>(W / 2), static_cast<float>(H / 2)});
    _pagePositions.clear();
    // A page is one viewport in canvas units (the viewport's own length across the paging axis).
    const engine::Vector2 pageSize = _horizontal ? engine::Vector2{static_cast<float>(size), view.height}
                                                 : engine::Vector2{view.width, static_cast<float>(size)};
    for (int i = 0; i < _pageCount; ++i) {
        engine::Transform* child = _container->gameObject().transform().GetChild(i);
        auto* page = child ? child->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        engine::Vector2 pos = _horizontal ? engine::Vector2{static_cast<float>(ox - W / 2 + i * size), 0}
                                          : engine::Vector2{0, static_cast<float>(H / 2 - oy - i * size)};
        if (page) {
            page->SetAnchoredPosition(pos);
            page->SetSizeDelta(pageSize);
        } else {
            spdlog::warn("paged view '{}': page {} is not a UI element", gameObject().name(), i);
        }
        // Showing a page means moving the content the opposite way, hence the negated position:
        // the page at -800 needs the content at 800. A child that is not a UI element gets an
        // entry as well, so that the index stays the page number.
        _pagePositions.push_back({-pos.x, -pos.y});
    }
}

// The inner max keeps the upper bound at 0 when there are no pages, since std::clamp needs a range
// that is not reversed.
int TabbedScroll::Clamp(int index) const { return std::clamp(index, 0, std::max(0, _pageCount - 1)); }

void TabbedScroll::SetPage(int aPageIndex) {
    if (_pagePositions.empty() || !_container) return;
    aPageIndex = Clamp(aPageIndex);
    _container->SetAnchoredPosition(_pagePositions[static_cast<size_t>(aPageIndex)]);
    _currentPage = aPageIndex;
}

void TabbedScroll::LerpToPage(int aPageIndex) {
    if (_pagePositions.empty()) return;
    aPageIndex = Clamp(aPageIndex);
    _lerpTo = _pagePositions[static_cast<size_t>(aPageIndex)];
    _lerp = true;
    // The target counts as current from the start of the glide, so a second press of next on the
    // way goes one page further. At the last page the clamp makes it glide to the same page again.
    _currentPage = aPageIndex;
    // Coasting left over from a drag would pull against the glide.
    if (_scrollRectComponent) _scrollRectComponent->StopMovement();
}

void TabbedScroll::NextScreen() { LerpToPage(_currentPage + 1); }

void TabbedScroll::PreviousScreen() { LerpToPage(_currentPage - 1); }

void TabbedScroll::Update() {
    if (!_lerp || !_container) return;
    if (_scrollRectComponent) _scrollRectComponent->StopMovement();
    // The share of the remaining way covered in this frame. At a rate of 10 and a frame of 0.016 s
    // it is 0.16, so 800 units shrink to 672. The limit of 1 keeps a long frame from overshooting
    // the target.
    float t = std::clamp(std::min(decelerationRate * engine::Time::deltaTime(), 1.f), 0.f, 1.f);
    engine::Vector2 p = _container->anchoredPosition();
    p = p + (_lerpTo - p) * t;
    // Each step covers only a share of the distance, so the glide would creep on without this
    // snap. The limit is squared: 0.25 means half a unit.
    if ((p - _lerpTo).sqrMagnitude() < 0.25f) {
        p = _lerpTo;
        _lerp = false;
        if (_scrollRectComponent) _scrollRectComponent->SetVelocity({0, 0});
    }
    _container->SetAnchoredPosition(p);
    // Comes after the move because GetNearestPage reads the content's position; the mark changes
    // about halfway between two pages.
    if (_showPageSelection) SetPageSelection(GetNearestPage());
}

int TabbedScroll::GetNearestPage() const {
    if (!_container) return _currentPage;
    const engine::Vector2 p = _container->anchoredPosition();
    int nearest = _currentPage;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < _pagePositions.size(); ++i) {
        float d = (p - _pagePositions[i]).sqrMagnitude();
        // With equal distances the lower page wins, as only a strictly smaller one replaces it.
        // Without positions the current page is returned.
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void TabbedScroll::InitPageSelection() {
    _showPageSelection = false;
    _pageSelectionImages.clear();
    // Missing sprites turn the icons off without a warning; a wrong number of icons is reported.
    if (!unselectedPage.valid() || !selectedPage.valid()) return;
    if (!pageSelectionIcons || pageSelectionIcons->transform().childCount() != _pageCount) {
        spdlog::warn("Different count of pages and selection icons - will not show page selection");
        return;
    }
    _showPageSelection = true;
    // No icon is marked yet, so the first SetPageSelection passes its check for an unchanged page.
    _previousPageSelectionIndex = -1;
    for (int i = 0; i < pageSelectionIcons->transform().childCount(); ++i) {
        engine::Transform* c = pageSelectionIcons->transform().GetChild(i);
        auto* img = c ? c->gameObject().GetComponent<engine::Image>() : nullptr;
        if (!img) spdlog::warn("Page selection icon at position {} is missing Image component", i);
        // A null is stored too, which keeps each icon at the index of its page.
        _pageSelectionImages.push_back(img);
    }
}

void TabbedScroll::SetPageSelection(int aPageIndex) {
    if (!_showPageSelection || aPageIndex == _previousPageSelectionIndex) return;
    auto at = [this](int i) -> engine::Image* {
        return i >= 0 && static_cast<size_t>(i) < _pageSelectionImages.size() ? _pageSelectionImages[static_cast<size_t>(i)].get() : nullptr;
    };
    // Only the icon marked before is reset, so on the first call the other icons keep the sprite
    // they came with.
    if (engine::Image* prev = at(_previousPageSelectionIndex)) prev->SetSprite(unselectedPage);
    if (engine::Image* cur = at(aPageIndex)) cur->SetSprite(selectedPage);
    _previousPageSelectionIndex = aPageIndex;
}

// While a glide runs, Update stops the scroll view's movement and writes the position each frame,
// which would work against the finger.
void TabbedScroll::OnBeginDrag(const engine::PointerEventData&) { _lerp = false; }

} // namespace Carrom
