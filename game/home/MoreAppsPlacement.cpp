/*
 * Keeps the row above the board by converting the top of the board's sprite from world to screen
 * to canvas units each frame.
 */
#include "game/home/MoreAppsPlacement.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertyReader.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::MoreAppsPlacement, MoreAppsPlacement, "MoreAppsPlacement");

void MoreAppsPlacement::Read(engine::PropertyReader& r) {
    r.Ref("board", board);
    gap = r.Float("gap", gap);
}

void MoreAppsPlacement::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    auto* sprite = board ? board->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!cam || !rect || !sprite) return;
    const engine::Rect b = sprite->bounds();
    const float topPx = cam->WorldToScreenPoint({b.x, b.y + b.height, 0}).y;
    const float scale = rect->canvasScale();
    // Guards the division below against a canvas without a usable scale.
    if (scale <= 0) return;
    // A board top at 1200 pixels with scale 2 and gap 36 gives y = 636; x is left alone.
    const engine::Vector2 want{rect->anchoredPosition().x, topPx / scale + gap};
    if (rect->anchoredPosition().y != want.y) rect->SetAnchoredPosition(want);
}

} // namespace Carrom
