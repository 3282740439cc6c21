/*
 * Holds the layout inputs of a UI element and hands out the rectangles computed from them. Setters
 * store an input and mark the layout dirty without computing anything, so several changes in a row
 * can share one pass. Getters that need a result go through Refresh first, then read the fields
 * the layout pass filled in. Any new method that reads those fields has to do the same, or it may
 * see values from before the last change.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayout.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform);

void RectTransform::SetAnchorMin(Vector2 v) { anchorMin_ = v; UILayout::MarkDirty(); }
void RectTransform::SetAnchorMax(Vector2 v) { anchorMax_ = v; UILayout::MarkDirty(); }
void RectTransform::SetPivot(Vector2 v) { pivot_ = v; UILayout::MarkDirty(); }
void RectTransform::SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; UILayout::MarkDirty(); }
void RectTransform::SetSizeDelta(Vector2 v) { sizeDelta_ = v; UILayout::MarkDirty(); }

// Moves the lower-left corner while the upper-right one stays put. With pivot 0.5, width 100 and
// position 0, the x offsets are -50 and 50; setting the minimum to -30 gives d = 20, width 80 and
// position 10, so the maximum is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Vector2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
    UILayout::MarkDirty();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Vector2{d.x * pivot_.x, d.y * pivot_.y};
    UILayout::MarkDirty();
}

namespace {
void Refresh(const RectTransform& rt, unsigned seen) {
    // A reparented element (its transform version moved) needs a new pass.
    if (rt.transform().version() != seen) UILayout::MarkDirty();
    UILayout::Ensure();
}
} // namespace

Rect RectTransform::rect() const {
    Refresh(*this, seenVersion_);
    return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

Rect RectTransform::GetScreenRect() const {
    Refresh(*this, seenVersion_);
    return screenRect_;
}

Rect RectTransform::GetCanvasRect() const {
    Refresh(*this, seenVersion_);
    return canvasRect_;
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 p) const {
    Rect r = GetScreenRect();
    // The scales are read after GetScreenRect, whose refresh brings them up to date with the rect.
    // An axis scaled to zero cannot be inverted and yields 0.
    float sx = scale_ * lossy_.x, sy = scale_ * lossy_.y;
    Vector2 pivotPx{r.x + pivot_.x * r.width, r.y + pivot_.y * r.height};
    return {sx != 0 ? (p.x - pivotPx.x) / sx : 0, sy != 0 ? (p.y - pivotPx.y) / sy : 0};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // parentSize_ comes from the layout pass, so it is refreshed before use. With anchors 0 and 1
    // in a parent 300 wide, asking for 200 stores a size delta of 200 - 300 = -100.
    Refresh(*this, seenVersion_);
    if (axis == Axis::Horizontal) sizeDelta_.x = size - parentSize_.x * (anchorMax_.x - anchorMin_.x);
    else sizeDelta_.y = size - parentSize_.y * (anchorMax_.y - anchorMin_.y);
    UILayout::MarkDirty();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.f : 0.f;
    float& amin = horizontal ? anchorMin_.x : anchorMin_.y;
    float& amax = horizontal ? anchorMax_.x : anchorMax_.y;
    float& sd = horizontal ? sizeDelta_.x : sizeDelta_.y;
    float& ap = horizontal ? anchoredPosition_.x : anchoredPosition_.y;
    float pv = horizontal ? pivot_.x : pivot_.y;
    // With both anchors on the same edge their span is zero, so the size delta is the size itself
    // and the parent's size is not needed. For the right edge, inset 10, size 100 and pivot 0.5,
    // the position is -10 - 50 = -60, which puts the right side at -10.
    amin = amax = anchor;
    sd = size;
    ap = end ? -inset - size * (1 - pv) : inset + size * pv;
    UILayout::MarkDirty();
}

Canvas* RectTransform::canvas() const {
    Refresh(*this, seenVersion_);
    // Laid out by the last pass: the canvas it was laid out under. Otherwise (inactive, or
    // outside any active canvas) look up the parents.
    if (Canvas* c = canvas_.get(); c && seenVersion_ == transform().version()) return c;
    Canvas* found = nullptr;
    // The walk does not stop at the first match: a canvas higher up replaces a nearer one, so the
    // root canvas wins.
    for (GameObject* g = &gameObject(); g; g = g->parentObject())
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

float RectTransform::canvasScale() const {
    Refresh(*this, seenVersion_);
    if (canvas_.get() && seenVersion_ == transform().version()) return scale_;
    if (Canvas* c = canvas()) return c->scaleFactor();
    return 1;
}

void RectTransform::Read(PropertyReader& r) {
    // Pivot, position and size delta are read before the offsets because the offset setters
    // compute from them. Each setter keeps the opposite corner, so giving both offsets fixes both.
    anchorMin_ = r.Vec2("anchorMin", anchorMin_);
    anchorMax_ = r.Vec2("anchorMax", anchorMax_);
    pivot_ = r.Vec2("pivot", pivot_);
    anchoredPosition_ = r.Vec2("anchoredPosition", anchoredPosition_);
    sizeDelta_ = r.Vec2("sizeDelta", sizeDelta_);
    // Offsets are the other way of giving the same rect; they win when present.
    if (r.Has("offsetMin")) SetOffsetMin(r.Vec2("offsetMin"));
    if (r.Has("offsetMax")) SetOffsetMax(r.Vec2("offsetMax"));
    UILayout::MarkDirty();
}

void RectTransform::OnEnable() { UILayout::MarkDirty(); }
void RectTransform::OnDisable() { UILayout::MarkDirty(); }
// A new element is laid out by the next pass, however it was made.
RectTransform::RectTransform() { UILayout::MarkDirty(); }
RectTransform::~RectTransform() { UILayout::MarkDirty(); }

} // namespace engine
