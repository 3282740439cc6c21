// Children in cells of `cellSize`, row by row from the upper left. The column count is fixed
// (fixedColumnCount), follows from a fixed row count (fixedRowCount), or is as many as fit the
// width (flexible).
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    /// Columns for `count` children in a rect `width` wide.
    int ColumnsFor(int count, float width) const;

    void Arrange(RectTransform& self, Vector2 size) override;
    Vector2 PreferredSize(RectTransform& self, Vector2 size) override;
    void Read(PropertyReader& r) override;
};

} // namespace engine
