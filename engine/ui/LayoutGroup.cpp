/*
 * Computes where the children of row, column and grid groups go, and how much room they need. Both
 * jobs start from LayoutChildren, so they agree on which children count; arranging then sizes the
 * block, shifts it by AlignmentFactors and hands each child to Place. Positions are worked out
 * from the parent's top-left with y down, and only Place converts them to anchored positions.
 * Enabling, disabling or reading a group marks the layout dirty.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRead.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup);
ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup);
ENGINE_REGISTER_COMPONENT(GridLayoutGroup);

void LayoutGroup::OnEnable() { UILayout::MarkDirty(); }
void LayoutGroup::OnDisable() { UILayout::MarkDirty(); }

void LayoutGroup::ReadLayoutGroup(PropertyReader& r) {
    padding = uiread::ReadPadding(r, "padding", padding);
    childAlignment = uiread::Anchor(r, "childAlignment", childAlignment);
    UILayout::MarkDirty();
}

// Inactive and destroyed children are left out entirely, so they leave no gap; the rest keep their
// sibling order.
std::vector<RectTransform*> LayoutGroup::LayoutChildren(RectTransform& self) {
    std::vector<RectTransform*> out;
    for (Transform* t : self.transform().children()) {
        GameObject& g = t->gameObject();
        if (g.destroyed() || !g.activeSelf()) continue;
        if (auto* rt = g.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// With both anchors on one point, sizeDelta is the full size, and OwnSize returns that same size
// on the next pass. For a 100x40 child with a centred pivot and top-left (10, 20), the anchored
// position is (60, -40): the pivot lies 50 right of and 20 below that corner.
void LayoutGroup::Place(RectTransform& child, Vector2 topLeft, Vector2 size) {
    Vector2 pv = child.pivot();
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    child.SetSizeDelta(size);
    child.SetAnchoredPosition({topLeft.x + pv.x * size.x, -topLeft.y - (1 - pv.y) * size.y});
}

// Relies on TextAnchor's values running row by row from the upper left, three to a row: value 5 is
// column 2, row 1, which gives (1, 0.5).
Vector2 LayoutGroup::AlignmentFactors() const {
    int a = static_cast<int>(childAlignment);
    return {(a % 3) * 0.5f, (a / 3) * 0.5f};
}

namespace {
// A child's size as it would be laid out by itself inside a parent of `parent` size.
Vector2 OwnSize(const RectTransform& c, Vector2 parent) {
    // Anchors from 0 to 1 with a sizeDelta of -20 in a 300-wide parent give 280; coinciding
    // anchors give sizeDelta alone.
    Vector2 amin = c.anchorMin(), amax = c.anchorMax(), sd = c.sizeDelta();
    return {(amax.x - amin.x) * parent.x + sd.x, (amax.y - amin.y) * parent.y + sd.y};
}
} // namespace

void HorizontalOrVerticalLayoutGroup::Read(PropertyReader& r) {
    ReadLayoutGroup(r);
    spacing = r.Float("spacing", spacing);
    // The shared key sets both axes first, so the separate width and height keys read below
    // override it.
    if (const Json* v = r.Raw("childForceExpand")) {
        if (v->is_boolean()) childForceExpandWidth = childForceExpandHeight = v->get<bool>();
        else if (v->is_array() && v->size() == 2 && (*v)[0].is_boolean() && (*v)[1].is_boolean()) {
            childForceExpandWidth = (*v)[0].get<bool>();
            childForceExpandHeight = (*v)[1].get<bool>();
        } else {
            r.Error("childForceExpand", "expected true/false or [width, height]");
        }
    }
    childForceExpandWidth = r.Bool("childForceExpandWidth", childForceExpandWidth);
    childForceExpandHeight = r.Bool("childForceExpandHeight", childForceExpandHeight);
}

// Sizes are collected in a first pass because the start position depends on their total; a second
// pass places the children.
void HorizontalOrVerticalLayoutGroup::ArrangeAlong(RectTransform& self, Vector2 size, bool horizontal) {
    auto children = LayoutChildren(self);
    if (children.empty()) return;
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    float along = horizontal ? innerW : innerH;
    bool expandAlong = horizontal ? childForceExpandWidth : childForceExpandHeight;
    bool expandAcross = horizontal ? childForceExpandHeight : childForceExpandWidth;
    float n = static_cast<float>(children.size());
    std::vector<Vector2> sizes;
    float total = 0;
    for (RectTransform* c : children) {
        Vector2 s = OwnSize(*c, size);
        // Each child gets an equal share of what the gaps leave: 320 inside the padding, 3
        // children and spacing 10 give 300 / 3 = 100. The floor stops gaps wider than the room
        // from giving negative sizes.
        if (expandAlong) (horizontal ? s.x : s.y) = std::max(0.f, (along - spacing * (n - 1)) / n);
        if (expandAcross) (horizontal ? s.y : s.x) = horizontal ? innerH : innerW;
        sizes.push_back(s);
        total += horizontal ? s.x : s.y;
    }
    total += spacing * (n - 1);
    Vector2 f = AlignmentFactors();
    // With 300 available and 200 used, a centred row starts 50 in. When the children overflow this
    // turns negative, and a centred row sticks out equally at both ends.
    float start = (along - total) * (horizontal ? f.x : f.y);
    float pos = (horizontal ? padding.left : padding.top) + start;
    for (size_t i = 0; i < children.size(); ++i) {
        Vector2 s = sizes[i];
        Vector2 topLeft;
        // Across the row each child is aligned by its own size, so children of different heights
        // can share a centre line.
        if (horizontal) topLeft = {pos, padding.top + (innerH - s.y) * f.y};
        else topLeft = {padding.left + (innerW - s.x) * f.x, pos};
        Place(*children[i], topLeft, s);
        pos += (horizontal ? s.x : s.y) + spacing;
    }
}

// Uses the children's own sizes and ignores the force-expand flags. Without children only the
// padding remains; the check before adding the gaps also keeps the unsigned size() - 1 from
// wrapping.
Vector2 HorizontalOrVerticalLayoutGroup::PreferredAlong(RectTransform& self, Vector2 size, bool horizontal) {
    auto children = LayoutChildren(self);
    float along = 0, across = 0;
    for (RectTransform* c : children) {
        Vector2 s = OwnSize(*c, size);
        along += horizontal ? s.x : s.y;
        across = std::max(across, horizontal ? s.y : s.x);
    }
    if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
    if (horizontal) return {along + padding.left + padding.right, across + padding.top + padding.bottom};
    return {across + padding.left + padding.right, along + padding.top + padding.bottom};
}

int GridLayoutGroup::ColumnsFor(int count, float width) const {
    int cols = 1;
    switch (constraint) {
    case Constraint::FixedColumnCount: cols = constraintCount; break;
    case Constraint::FixedRowCount:
        // Rounds up, so 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        cols = constraintCount > 0 ? (count + constraintCount - 1) / constraintCount : 1;
        break;
    case Constraint::Flexible: {
        float inner = width - padding.left - padding.right;
        float step = cellSize.x + spacing.x;
        // The last column has no gap after it, hence the extra spacing: 320 wide with 100 cells
        // and 10 between gives 330 / 110 = 3. The small addition keeps float error from turning an
        // exact fit into one column fewer.
        cols = step > 0 ? static_cast<int>(std::floor((inner + spacing.x) / step + 1e-4f)) : 1;
        break;
    }
    }
    // Callers divide by the result, so it must not be 0, even when the rect is narrower than one
    // cell.
    return std::max(1, cols);
}

void GridLayoutGroup::Arrange(RectTransform& self, Vector2 size) {
    auto children = LayoutChildren(self);
    if (children.empty()) return;
    int n = static_cast<int>(children.size());
    // Capping at the number of children keeps unused columns out of the block, so two children in
    // a five-column grid are centred as a pair.
    int cols = std::min(ColumnsFor(n, size.x), n);
    int rows = (n + cols - 1) / cols;
    float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
    float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    Vector2 f = AlignmentFactors();
    float x0 = padding.left + (size.x - padding.left - padding.right - blockW) * f.x;
    float y0 = padding.top + (size.y - padding.top - padding.bottom - blockH) * f.y;
    for (int i = 0; i < n; ++i) {
        int c = i % cols, r = i / cols;
        Place(*children[size_t(i)], {x0 + c * (cellSize.x + spacing.x), y0 + r * (cellSize.y + spacing.y)}, cellSize);
    }
}

Vector2 GridLayoutGroup::PreferredSize(RectTransform& self, Vector2 size) {
    int n = static_cast<int>(LayoutChildren(self).size());
    // An empty grid has no columns or rows and needs just its padding; the max calls below keep a
    // negative gap from being counted.
    int cols = n > 0 ? std::min(ColumnsFor(n, size.x), n) : 0;
    int rows = cols > 0 ? (n + cols - 1) / cols : 0;
    float w = cols * cellSize.x + std::max(0, cols - 1) * spacing.x + padding.left + padding.right;
    float h = rows * cellSize.y + std::max(0, rows - 1) * spacing.y + padding.top + padding.bottom;
    return {w, h};
}

void GridLayoutGroup::Read(PropertyReader& r) {
    ReadLayoutGroup(r);
    cellSize = r.Vec2("cellSize", cellSize);
    // A single number sets the same gap on both axes; otherwise a pair is read.
    if (const Json* v = r.Raw("spacing"); v && v->is_number()) spacing = {v->get<float>(), v->get<float>()};
    else spacing = r.Vec2("spacing", spacing);
    std::string c = r.String("constraint", "");
    if (c == "fixedColumnCount") constraint = Constraint::FixedColumnCount;
    else if (c == "fixedRowCount") constraint = Constraint::FixedRowCount;
    else if (c == "flexible") constraint = Constraint::Flexible;
    else if (!c.empty()) r.Error("constraint", "expected \"flexible\", \"fixedColumnCount\" or \"fixedRowCount\"");
    constraintCount = r.Int("constraintCount", constraintCount);
    // A count alone means a fixed number of columns.
    if (c.empty() && r.Has("constraintCount")) constraint = Constraint::FixedColumnCount;
    // Keeps the count usable as a divisor in ColumnsFor and as a column number.
    if (constraintCount < 1) {
        r.Error("constraintCount", "expected a count of at least 1");
        constraintCount = 1;
    }
}

} // namespace engine
