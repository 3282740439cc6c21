/*
 * Keeps a value inside a range and shows it by moving the anchors of the fill and handle rects.
 * Pointer input becomes a fraction of the track, then a value, and ends in Set like a change made
 * in code. Set clamps, stores, updates the visuals and only then notifies, so a listener finds the
 * slider already up to date.
 */
#include "engine/ui/Slider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Slider);

float Slider::Clamp(float v) const {
    // Sorting the ends allows a minimum above the maximum: with a range from 10 to 0, a value of
    // 12 becomes 10.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = math::Clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    bool changed = v != value_;
    value_ = v;
    // Runs even when the value is unchanged, since a new range moves the handle under the same
    // value.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    if (v == min_) return;
    min_ = v;
    // Runs the current value through the new range: raising the minimum from 0 to 0.5 lifts a
    // value of 0.2 to 0.5 and raises the event.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == max_) return;
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool w) {
    whole_ = w;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range has no fractions, so it reads as 0 instead of dividing by zero.
    if (std::abs(max_ - min_) < 1e-9f) return 0;
    return math::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) { SetValue(math::Lerp(min_, max_, math::Clamp01(t))); }

void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int a = horizontalAxis() ? 0 : 1;
    // Replaces one component of a copy, leaving the anchors across the track as they were.
    auto setAxis = [a](Vector2 v, float x) {
        (a == 0 ? v.x : v.y) = x;
        return v;
    };
    if (RectTransform* f = fill_.get()) {
        Vector2 amin = f->anchorMin(), amax = f->anchorMax();
        // The fill grows from the end where the value is lowest: at t = 0.3 it spans 0 to 0.3, or
        // 0.7 to 1 when reversed.
        if (reversed()) {
            f->SetAnchorMin(setAxis(amin, 1 - t));
            f->SetAnchorMax(setAxis(amax, 1));
        } else {
            f->SetAnchorMin(setAxis(amin, 0));
            f->SetAnchorMax(setAxis(amax, t));
        }
    }
    if (RectTransform* h = handle_.get()) {
        float at = reversed() ? 1 - t : t;
        h->SetAnchorMin(setAxis(h->anchorMin(), at));
        h->SetAnchorMax(setAxis(h->anchorMax(), at));
    }
}

void Slider::UpdateFromPointer(Vector2 p) {
    // The track is the handle's (or the fill's) parent area, else the slider itself.
    RectTransform* area = nullptr;
    if (RectTransform* h = handle_.get(); h && h->transform().parent())
        area = h->transform().parent()->gameObject().GetComponent<RectTransform>();
    if (!area)
        if (RectTransform* f = fill_.get(); f && f->transform().parent())
            area = f->transform().parent()->gameObject().GetComponent<RectTransform>();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Rect r = area->GetScreenRect();
    // A track without size on its axis counts as fraction 0.
    float t = horizontalAxis() ? (r.width > 0 ? (p.x - r.x) / r.width : 0) : (r.height > 0 ? (p.y - r.y) / r.height : 0);
    t = math::Clamp01(t);
    // Undoes the mirroring in UpdateVisuals: a press at 0.7 along a right-to-left track means 0.3,
    // which draws the handle back at 0.7.
    if (reversed()) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) UpdateFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) UpdateFromPointer(e.position);
}

void Slider::Awake() {
    // Clamps without going through Set, so the starting value raises no event.
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::Read(PropertyReader& r) {
    ReadSelectable(r);
    min_ = r.Float("minValue", min_);
    max_ = r.Float("maxValue", max_);
    whole_ = r.Bool("wholeNumbers", whole_);
    value_ = r.Float("value", value_);
    std::string d = r.String("direction", "leftToRight");
    if (d == "leftToRight") direction = Direction::LeftToRight;
    else if (d == "rightToLeft") direction = Direction::RightToLeft;
    else if (d == "bottomToTop") direction = Direction::BottomToTop;
    else if (d == "topToBottom") direction = Direction::TopToBottom;
    else r.Error("direction", "expected leftToRight, rightToLeft, bottomToTop or topToBottom");
    r.Ref("handleRect", handle_, true);
    r.Ref("fillRect", fill_, true);
    onValueChanged.persistent = ui::Actions::ReadCalls(r, "onValueChanged");
}

} // namespace engine
