// Turns a scroll view into a row (or column) of pages, each exactly one viewport in size: next and
// previous glide the content to the neighbouring page, and a row of page icons can mark the
// current one. Dragging is the scroll view's own; a drag stops a running glide. The layout is
// made once, when the view first starts, in canvas units, so pages fill the view on any screen.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class RectTransform;
class ScrollRect;
} // namespace engine

namespace Carrom {

class TabbedScroll : public engine::Component, public engine::IBeginDragHandler {
public:
    int startingPage = 0;
    /// Speed factor of the glide, per second.
    float decelerationRate = 10;
    engine::Ref<engine::GameObject> prevButton, nextButton;
    engine::Sprite unselectedPage, selectedPage;
    engine::Ref<engine::GameObject> pageSelectionIcons;
    float fastSwipeThresholdTime = 0.3f;
    int fastSwipeThresholdDistance = 100;

    void Read(engine::PropertyReader& r) override;
    void Start() override;
    void Update() override;
    void OnBeginDrag(const engine::PointerEventData&) override;

    void SetPagePositions();
    void SetPage(int aPageIndex);
    void LerpToPage(int aPageIndex);
    void NextScreen();
    void PreviousScreen();
    void InitPageSelection();
    void SetPageSelection(int aPageIndex);
    int GetNearestPage() const;

    // Read by tests and the guide's buttons.
    int currentPage() const { return _currentPage; }
    int pageCount() const { return _pageCount; }
    bool gliding() const { return _lerp; }
    bool horizontal() const { return _horizontal; }
    bool showPageSelection() const { return _showPageSelection; }
    const std::vector<engine::Vector2>& pagePositions() const { return _pagePositions; }

    /// Page size along the paging axis: the viewport's length truncated toward zero.
    static int PageSize(float viewportLength);

private:
    engine::Ref<engine::ScrollRect> _scrollRectComponent;
    engine::Ref<engine::RectTransform> _scrollRectRect;
    engine::Ref<engine::RectTransform> _container;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    engine::Vector2 _lerpTo;
    std::vector<engine::Vector2> _pagePositions;
    int _fastSwipeThresholdMaxLimit = 0;
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<engine::Ref<engine::Image>> _pageSelectionImages;
    bool started_ = false;
    int Clamp(int index) const;
};

} // namespace Carrom
