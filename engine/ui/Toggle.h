// An on/off switch: a click flips isOn (when interactable) and runs onValueChanged; the check
// graphic is drawn only while on.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return on_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* g);

    ui::UIEvent<bool> onValueChanged;

    void OnPointerClick(const PointerEventData&) override;
    void Awake() override;
    void Read(PropertyReader& r) override;

private:
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool on_ = true;
    Ref<Graphic> graphic_;
};

} // namespace engine
