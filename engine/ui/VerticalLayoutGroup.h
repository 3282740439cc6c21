// Children in a column from the top, `spacing` apart.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void Arrange(RectTransform& self, Vector2 size) override { ArrangeAlong(self, size, false); }
    Vector2 PreferredSize(RectTransform& self, Vector2 size) override { return PreferredAlong(self, size, false); }
};

} // namespace engine
