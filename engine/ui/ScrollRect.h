// Scrolls a content rect inside a viewport by dragging: the content follows the pointer, keeps
// moving with inertia after release (its speed falling by decelerationRate per second), and is
// kept inside the viewport (clamped) or pulled back to it (elastic). The viewport clips the
// drawing and the pointer hits of everything under it. Positions and velocity are in canvas units.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect();
    ~ScrollRect() override;

    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    /// Fraction of the speed kept after one second of free movement.
    float decelerationRate = 0.135f;
    /// Seconds an elastic content takes (about) to come back inside.
    float elasticity = 0.1f;
    MovementType movementType = MovementType::Clamped;

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* c) { content_ = c; }
    /// The viewport, or this object's own rect when none is set.
    RectTransform* viewportRect() const;
    void SetViewport(RectTransform* v);

    /// Canvas units per second.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    /// 0 = content at its left / bottom end, 1 = at its right / top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);

    /// The content's anchored position moved.
    ui::UIEvent<Vector2> onValueChanged;

    void OnBeginDrag(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;
    void OnEndDrag(const PointerEventData&) override;
    void LateUpdate() override;
    void OnDisable() override;
    void Read(PropertyReader& r) override;

private:
    /// How far the content must move (canvas units) to sit inside the viewport after moving by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);
    /// Canvas units of the content's parent per root canvas unit.
    Vector2 ParentScale() const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
};

} // namespace engine
