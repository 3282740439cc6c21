#include "engine/ui/Graphic.h"

#include "engine/core/PropertyReader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

namespace engine {

// A new graphic draws from the next pass on, wherever it is added.
Graphic::Graphic() { UILayout::MarkDirty(); }
Graphic::~Graphic() { UILayout::Forget(this); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::ReadGraphic(PropertyReader& r) {
    color_ = r.Col("color", color_);
    raycastTarget = r.Bool("raycastTarget", raycastTarget);
    UILayout::MarkDirty();
}

} // namespace engine
