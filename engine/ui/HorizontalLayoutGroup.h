// Children in a row from the left, `spacing` apart.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void Arrange(RectTransform& self, Vector2 size) override { ArrangeAlong(self, size, true); }
    Vector2 PreferredSize(RectTransform& self, Vector2 size) override { return PreferredAlong(self, size, true); }
};

} // namespace engine
