/*
 * Places the title each frame from the camera's top edge, limited by maxTitleY.
 */
#include "game/home/HomeLayout.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/render/Camera.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::HomeLayout, HomeLayout, "HomeLayout");

void HomeLayout::Read(engine::PropertyReader& r) {
    r.Ref("title", title);
    topMargin = r.Float("topMargin", topMargin);
    maxTitleY = r.Float("maxTitleY", maxTitleY);
}

void HomeLayout::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !title) return;
    float top = cam->transform().position().y + cam->orthographicSize;
    engine::Vector3 p = title->transform().position();
    // With the defaults, a top edge at 10 puts the title at 7.1, while one at 13 would give 10.1
    // and is held at 8.6.
    float y = std::min(top - topMargin, maxTitleY);
    if (p.y != y) title->transform().SetPosition({p.x, y, p.z});
}

} // namespace Carrom
