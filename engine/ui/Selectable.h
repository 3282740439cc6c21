// Base of the widgets that take input (Button, Slider, Toggle, InputField): the interactable
// flag and the colour tint of a target graphic for the normal, pressed and disabled states.
// A widget that is not interactable, or whose component is switched off, ignores the pointer.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    float colorMultiplier = 1;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    /// Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// The graphic tinted for the state; the Graphic on this object unless set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);

    bool pressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

protected:
    void ReadSelectable(PropertyReader& r);
    void ApplyTint();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> target_;
};

} // namespace engine
