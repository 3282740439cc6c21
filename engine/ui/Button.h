// A pressable button: a click (press and release over it, without dragging) runs its onClick
// listeners and then its data-bound calls, unless it is not interactable (then it is tinted with
// the disabled colour and ignores the pointer).
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    ui::UIEvent<> onClick;

    void OnPointerClick(const PointerEventData&) override;
    void Read(PropertyReader& r) override;
};

} // namespace engine
