// The editor's full-screen drag surface: passes the pointer to the editor striker while it is
// not moving after a shot.
#pragma once
#include "engine/input/EventSystem.h"
#include "game/trickshot/GameManager.h"

namespace Carrom {

class DragFromAnywhere_LC : public GameManager,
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
