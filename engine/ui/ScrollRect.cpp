/*
 * Moves the content by changing its anchored position, from drag events and once per frame in
 * LateUpdate. While a drag lasts, OnDrag places the content and LateUpdate only measures its
 * velocity; after release LateUpdate uses that velocity to glide or spring back. Both paths ask
 * CalculateOffset how far the content is out of bounds and apply the result through
 * SetContentPosition. Rectangles are compared in root canvas units, while positions are in the
 * units of the content's parent, and ParentScale converts between the two.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

#include <cmath>
#include <limits>

namespace engine {

ENGINE_REGISTER_COMPONENT(ScrollRect);

namespace {
// Turns a stretch past the edge into a smaller visible one of the same sign that approaches
// viewSize but never reaches it. A stretch of 100 in a view of 1000 shows as about 52.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

// A critically damped spring towards target, as an eased scroll-back wants.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // A polynomial approximation of exp(-x), which stays stable for long frames.
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Once the step reaches or passes the target, it snaps there and the velocity becomes zero, so
    // the spring does not oscillate. The division needs a dt above zero, which LateUpdate ensures.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

float Of(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float& At(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
} // namespace

// Registration lasts from construction to destruction; disabling the component does not end it.
ScrollRect::ScrollRect() { UILayout::AddScrollRect(this); }
ScrollRect::~ScrollRect() { UILayout::RemoveScrollRect(this); }

RectTransform* ScrollRect::viewportRect() const {
    if (RectTransform* v = viewport_.get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::SetViewport(RectTransform* v) {
    viewport_ = v;
    UILayout::MarkDirty();
}

Vector2 ScrollRect::ParentScale() const {
    Vector2 s{1, 1};
    RectTransform* c = content_.get();
    if (!c) return s;
    // Starts at the content's parent because the content's own scale does not affect its anchored
    // position. The product stops at the first ancestor without a RectTransform, and it can be
    // zero, so callers check before dividing.
    for (Transform* t = c->transform().parent(); t; t = t->parent()) {
        if (!t->gameObject().GetComponent<RectTransform>()) break;
        Vector3 ls = t->localScale();
        s.x *= ls.x;
        s.y *= ls.y;
    }
    return s;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    RectTransform* c = content_.get();
    RectTransform* v = viewportRect();
    if (!c || !v || movementType == MovementType::Unrestricted) return offset;
    Rect cr = c->GetCanvasRect(), vr = v->GetCanvasRect();
    Vector2 ps = ParentScale();
    Vector2 pv = c->pivot();
    for (int a = 0; a < 2; ++a) {
        if (a == 0 ? !horizontal : !vertical) continue;
        // The delta is in the parent's units and is scaled to root canvas units here; the result
        // is divided back at the end of the loop.
        float cmin = (a == 0 ? cr.x : cr.y) + Of(delta, a) * Of(ps, a);
        float csize = a == 0 ? cr.width : cr.height;
        float vmin = a == 0 ? vr.x : vr.y, vsize = a == 0 ? vr.width : vr.height;
        float cmax = cmin + csize;
        // Content smaller than the view counts as view-sized, about its pivot.
        if (csize < vsize) {
            // With a view of 400, content of 100 and pivot 0, all 300 of the excess goes to the
            // far side, so the content rests against the low edge; with pivot 1 it rests against
            // the high edge.
            float excess = vsize - csize;
            cmin -= excess * Of(pv, a);
            cmax += excess * (1 - Of(pv, a));
        }
        float o = 0;
        // The content is at least view-sized by now, so only one side can show a gap. For a view
        // from 0 to 400, content from 50 to 1050 gives -50, and content from -700 to 300 gives
        // 100.
        if (cmin > vmin) o = vmin - cmin;
        else if (cmax < vmin + vsize) o = vmin + vsize - cmax;
        At(offset, a) = Of(ps, a) != 0 ? o / Of(ps, a) : 0;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content_.get();
    if (!c) return;
    Vector2 old = c->anchoredPosition();
    // A switched-off axis keeps its position whatever the caller computed, and an unchanged
    // position raises no event.
    if (!horizontal) p.x = old.x;
    if (!vertical) p.y = old.y;
    if (p == old) return;
    c->SetAnchoredPosition(p);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* c = content_.get();
    if (!c || !isActiveAndEnabled()) return;
    dragging_ = true;
    // Taking hold of gliding content stops it.
    velocity_ = {};
    // From the press, not from where the drag threshold was passed, so the content stays under the finger.
    pointerStart_ = e.pressPosition;
    contentStart_ = c->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = content_.get();
    if (!dragging_ || !c || !isActiveAndEnabled()) return;
    float s = c->canvasScale();
    Vector2 ps = ParentScale();
    Vector2 d = e.position - pointerStart_;
    // Pixels become canvas units, then units of the content's parent: 90 pixels at canvas scale 3
    // and parent scale 0.5 are 60 units. The position is always worked out from the start of the
    // drag, so errors do not add up from event to event.
    Vector2 pos = contentStart_ + Vector2{ps.x != 0 ? d.x / s / ps.x : 0, ps.y != 0 ? d.y / s / ps.y : 0};
    if (!horizontal) pos.x = c->anchoredPosition().x;
    if (!vertical) pos.y = c->anchoredPosition().y;
    Vector2 offset = CalculateOffset(pos - c->anchoredPosition());
    pos += offset;
    if (movementType == MovementType::Elastic) {
        RectTransform* v = viewportRect();
        Rect vr = v ? v->GetCanvasRect() : Rect{};
        // The full correction has already put the content at the edge; this lets part of the
        // stretch back in. The offset points inward, so subtracting its reduced form moves the
        // content outward again.
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, vr.width);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, vr.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    // Forgets the last position, so the first frame of a later drag cannot take a velocity from
    // before the component was disabled.
    hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    // Unscaled time keeps scrolling independent of the game's time scale. Frames without elapsed
    // time are skipped because velocities are divided by dt.
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // The axes are handled separately: one can spring back from outside while the other
            // still glides.
            if (movementType == MovementType::Elastic && Of(offset, a) != 0) {
                float speed = Of(velocity_, a);
                float start = Of(c->anchoredPosition(), a);
                At(pos, a) = SmoothDamp(start, start + Of(offset, a), speed, elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                At(velocity_, a) = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, one second leaves 13.5% of the speed, whether it passes in two frames or
                // sixty. Below 1 unit per second the movement ends instead of creeping on.
                At(velocity_, a) *= std::pow(decelerationRate, dt);
                if (std::abs(Of(velocity_, a)) < 1) At(velocity_, a) = 0;
                At(pos, a) += Of(velocity_, a) * dt;
            } else {
                At(velocity_, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vector2 o = CalculateOffset(pos - c->anchoredPosition());
            pos += o;
            // Running into an end stops the movement along that axis.
            if (o.x != 0) velocity_.x = 0;
            if (o.y != 0) velocity_.y = 0;
        }
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && hasPrev_) {
        Vector2 now = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the newest speed, so one uneven frame does not decide the release
        // velocity. A frame of 0.02 s moves it 20% of the way; from 0.1 s on, the new speed
        // replaces the old.
        float t = std::min(1.f, dt * 10);
        velocity_ = velocity_ + (now - velocity_) * t;
    }
    // Recorded outside drags too, so a drag's first frame has a position to measure from.
    prevPosition_ = c->anchoredPosition();
    hasPrev_ = true;
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content_.get();
    RectTransform* v = viewportRect();
    if (!c || !v) return {};
    Rect cr = c->GetCanvasRect(), vr = v->GetCanvasRect();
    Vector2 out;
    float hw = cr.width - vr.width, hh = cr.height - vr.height;
    // Content 1000 wide that starts 150 left of a 400-wide view gives 150 / 600 = 0.25. When both
    // sizes match there is no range to divide by, so the result is 0 or 1 by the side the content
    // lies on. Stretched content can give values outside 0..1.
    out.x = std::abs(hw) < 1e-4f ? (vr.x > cr.x ? 1.f : 0.f) : (vr.x - cr.x) / hw;
    out.y = std::abs(hh) < 1e-4f ? (vr.y > cr.y ? 1.f : 0.f) : (vr.y - cr.y) / hh;
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    RectTransform* c = content_.get();
    RectTransform* v = viewportRect();
    if (!c || !v) return;
    Rect cr = c->GetCanvasRect(), vr = v->GetCanvasRect();
    // Solves normalizedPosition for the content's left edge: 0.25 with 600 of hidden width puts it
    // 150 left of the view. The value is not clamped, and the horizontal flag is not consulted.
    float wantMin = vr.x - value * (cr.width - vr.width);
    float ps = ParentScale().x;
    if (ps == 0) return;
    Vector2 pos = c->anchoredPosition();
    pos.x += (wantMin - cr.x) / ps;
    c->SetAnchoredPosition(pos);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    RectTransform* c = content_.get();
    RectTransform* v = viewportRect();
    if (!c || !v) return;
    Rect cr = c->GetCanvasRect(), vr = v->GetCanvasRect();
    float wantMin = vr.y - value * (cr.height - vr.height);
    float ps = ParentScale().y;
    if (ps == 0) return;
    Vector2 pos = c->anchoredPosition();
    pos.y += (wantMin - cr.y) / ps;
    c->SetAnchoredPosition(pos);
}

void ScrollRect::Read(PropertyReader& r) {
    r.Ref("content", content_);
    r.Ref("viewport", viewport_, true);
    horizontal = r.Bool("horizontal", horizontal);
    vertical = r.Bool("vertical", vertical);
    inertia = r.Bool("inertia", inertia);
    // A rate above 1 would make free movement speed up instead of slowing down.
    decelerationRate = math::Clamp01(r.Float("decelerationRate", decelerationRate));
    elasticity = std::max(0.f, r.Float("elasticity", elasticity));
    std::string m = r.String("movementType", "clamped");
    if (m == "clamped") movementType = MovementType::Clamped;
    else if (m == "elastic") movementType = MovementType::Elastic;
    else if (m == "unrestricted") movementType = MovementType::Unrestricted;
    else r.Error("movementType", "expected \"clamped\", \"elastic\" or \"unrestricted\"");
    UILayout::MarkDirty();
}

} // namespace engine
