// The full-screen input surface of the board: passes pointer down, begin drag, drag and up to
// the current striker while its input is open.
#pragma once
#include "engine/input/EventSystem.h"
#include "game/trickshot/GameManager.h"

namespace Carrom {

class DragFromAnywhere : public GameManager,
                         public engine::IPointerDownHandler,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IPointerUpHandler {
public:
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
};

} // namespace Carrom
