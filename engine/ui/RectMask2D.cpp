/*
 * Requests a fresh layout pass whenever the mask is switched on or off.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UILayout.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectMask2D);

void RectMask2D::OnEnable() { UILayout::MarkDirty(); }
void RectMask2D::OnDisable() { UILayout::MarkDirty(); }

} // namespace engine
