#include "game/hub/BoardFit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Carrom::BoardFit {

void PlaceOnControlsRow(engine::GameObject* control, int w, int h) {
    if (!control || w <= 0) return;
    auto* rt = control->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas || canvas->scaleFactor() <= 0) return;
    float rowPx = ControlsRowY(w, h) * static_cast<float>(w) / 1080.f;
    float shift = (rowPx - rt->GetScreenRect().center().y) / canvas->scaleFactor();
    engine::Vector2 p = rt->anchoredPosition();
    rt->SetAnchoredPosition({p.x, p.y + shift});
}

} // namespace Carrom::BoardFit
