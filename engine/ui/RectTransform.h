// The layout of a UI element inside its parent's rectangle, in canvas units (the 1080 × 1920
// reference scaled by the canvas): anchors and pivot normalised over the parent and the element,
// anchored position of the pivot relative to the anchor reference point, size delta added to the
// anchors' span. The UI pass computes the element's rectangle from these; the object's Transform
// gets the pivot's local position so world code can read it, but the rect is the truth.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);

    /// Lower-left and upper-right corners relative to the anchor corners.
    Vector2 offsetMin() const { return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y}; }
    Vector2 offsetMax() const {
        return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x), anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    /// The element's own rectangle relative to its pivot, in canvas units (before scale).
    Rect rect() const;
    /// Where the element is on screen: pixels, origin bottom-left (scale included).
    Rect GetScreenRect() const;
    /// The rectangle in the root canvas's units, origin at the canvas's bottom-left.
    Rect GetCanvasRect() const;
    bool ContainsScreenPoint(Vector2 screenPx) const { return GetScreenRect().Contains(screenPx); }
    /// A screen point in this element's local units (origin at the pivot, canvas units).
    Vector2 ScreenToLocalPoint(Vector2 screenPx) const;

    /// Sets the size along an axis, keeping the anchors (the size delta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one parent edge, `inset` from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// The root canvas above this element (nullptr outside any canvas).
    Canvas* canvas() const;
    /// Screen pixels per canvas unit.
    float canvasScale() const;

    void Read(PropertyReader& r) override;
    void OnEnable() override;
    void OnDisable() override;
    RectTransform();
    ~RectTransform() override;

private:
    friend class UILayout;
    friend class LayoutPass;
    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_, sizeDelta_{100, 100};

    // Filled by the layout pass.
    Vector2 size_;          // own size, canvas units
    Vector2 parentSize_;    // the parent's size, for SetSizeWithCurrentAnchors
    Rect canvasRect_;       // in root canvas units, scale included
    Rect screenRect_;       // pixels, bottom-left origin
    Ref<Canvas> canvas_;
    float scale_ = 1;       // canvas scale
    Vector2 lossy_{1, 1};   // element scale down the hierarchy
    unsigned seenVersion_ = ~0u;
};

} // namespace engine
