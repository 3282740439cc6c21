#include "game/hub/BoardFit.h"

#include <cmath>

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
    float offPx = rowPx - rt->GetScreenRect().center().y;
    // Every piece of a new board asks again; a control already on the row is left alone, so
    // the UI is not laid out anew for each of them.
    if (std::abs(offPx) < kRowTolerancePx) return;
    float shift = offPx / canvas->scaleFactor();
    engine::Vector2 p = rt->anchoredPosition();
    rt->SetAnchoredPosition({p.x, p.y + shift});
}

} // namespace Carrom::BoardFit
