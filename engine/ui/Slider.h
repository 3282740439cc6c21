// A value in [minValue, maxValue] picked by pressing or dragging along a track; the fill rect
// grows to the value and the handle sits at it. Changing the range clamps the value, and every
// change of the value (by the pointer or in code) runs onValueChanged.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool w);
    Direction direction = Direction::LeftToRight;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    /// The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    RectTransform* handleRect() const { return handle_.get(); }
    RectTransform* fillRect() const { return fill_.get(); }
    void SetHandleRect(RectTransform* r);
    void SetFillRect(RectTransform* r);

    ui::UIEvent<float> onValueChanged;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Awake() override;
    void Read(PropertyReader& r) override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateFromPointer(Vector2 screen);
    bool horizontalAxis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    Ref<RectTransform> handle_, fill_;
};

} // namespace engine
