// The home screen's drag surface (a UI element over the lower screen, clear of the play button):
// passes the pointer to the home striker while it is not in flight.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"

namespace Carrom {

class StrikerHomeScene;

class DragHomeScene : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler {
public:
    engine::Ref<StrikerHomeScene> striker_HomeScene;

    void Read(engine::PropertyReader& r) override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

private:
    StrikerHomeScene* Ready() const;
};

} // namespace Carrom
