// Base of the layout groups: places the active children of its element (setting their anchors to
// the top-left corner, their anchored positions and sizes) whenever the UI pass lays out, and
// reports the size the children need, for a ContentSizeFitter. Padding is [left, right, top,
// bottom] in canvas units; childAlignment places the block of children when it is smaller than
// the rect.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/TextLayout.h"

#include <vector>

namespace engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Places the children inside `self`'s rect (size in canvas units). Called by the UI pass.
    virtual void Arrange(RectTransform& self, Vector2 size) = 0;
    /// The size the children need; `size` is the element's present size (a grid wraps by width).
    virtual Vector2 PreferredSize(RectTransform& self, Vector2 size) = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void ReadLayoutGroup(PropertyReader& r);
    /// The children that take part: active, with a RectTransform.
    static std::vector<RectTransform*> LayoutChildren(RectTransform& self);
    /// Places one child by its top-left corner (canvas units from the parent's top-left, y down).
    static void Place(RectTransform& child, Vector2 topLeft, Vector2 size);
    /// 0, 0.5 or 1 along x and y (y measured downward) for the alignment.
    Vector2 AlignmentFactors() const;
};

/// Shared by the horizontal and vertical groups: children in a row or a column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    /// Stretch children to fill the group along x and along y.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void Read(PropertyReader& r) override;

protected:
    void ArrangeAlong(RectTransform& self, Vector2 size, bool horizontal);
    Vector2 PreferredAlong(RectTransform& self, Vector2 size, bool horizontal);
};

} // namespace engine
