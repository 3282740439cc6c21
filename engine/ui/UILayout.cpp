/*
 * Walks the canvas trees parent first, so a rect is computed from a finished parent frame, and
 * appends graphics to one shared list on the way. Drawing reads that list forwards, hit testing
 * backwards. Queries go through Ensure, which rebuilds when the dirty flag is set or the frame
 * number has moved on, while Draw rebuilds regardless. The registries and the list hold raw
 * pointers, so canvases, scroll rects and graphics have to be taken out through the Remove calls
 * and Forget before they are freed.
 */
#include "engine/ui/UILayout.h"

#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

struct State {
    std::vector<Canvas*> canvases;
    std::vector<ScrollRect*> scrollRects;
    std::vector<UILayout::DrawItem> drawList;
    // Objects that clip their children without needing a mask component, refilled from the live
    // scroll rects at the start of a pass.
    std::unordered_set<const GameObject*> viewports;
};
State& St() {
    static State s;
    return s;
}

// The frame a child is laid out in: its parent's rect relative to the parent's pivot (canvas
// units before scale), where that pivot sits in the canvas, and the scale down to here.
struct Frame {
    Rect local;
    Vector2 pivotInCanvas;
    Vector2 scale{1, 1};
    bool clipped = false;
    // In screen pixels, unlike the canvas units above, and meaningful only while clipped is true.
    Rect clip;
    Canvas* canvas = nullptr;
    float canvasScale = 1;
};

// Rects that do not overlap give an empty rect, not a negative size: x spans 0 to 10 and 20 to 30
// give x 20 and width 0.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool Live(const Component* c) { return c && !c->destroyed() && !c->gameObject().destroyed(); }

// What the pass needs of one object's components. A class's part in the layout is found once
// (with casts) and then read by its type, so a pass over the tree costs no casts per node.
enum class Role : uint8_t { None, Rect, Group, Fitter, Mask, Graphic };

// The order of the casts decides the role of a class that would fit several. None is remembered
// too, so components with no part in layout also cost just a lookup after their type is first
// seen.
Role RoleOf(const Component& c) {
    static std::unordered_map<const std::type_info*, Role> known;
    const std::type_info* t = &typeid(c);
    if (auto it = known.find(t); it != known.end()) return it->second;
    Role r = dynamic_cast<const RectTransform*>(&c)       ? Role::Rect
             : dynamic_cast<const LayoutGroup*>(&c)       ? Role::Group
             : dynamic_cast<const ContentSizeFitter*>(&c) ? Role::Fitter
             : dynamic_cast<const RectMask2D*>(&c)        ? Role::Mask
             : dynamic_cast<const Graphic*>(&c)           ? Role::Graphic
                                                          : Role::None;
    known.emplace(t, r);
    return r;
}

// The first of each kind on an object (as GetComponent finds them) and its graphics in order.
struct Parts {
    RectTransform* rect = nullptr;
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    RectMask2D* mask = nullptr;
    bool hasGraphic = false;
};

// The static casts rely on RoleOf having matched the same type with a dynamic cast. A new role
// needs its case here and its test there.
Parts PartsOf(const GameObject& g) {
    Parts p;
    for (auto& c : g.components()) {
        switch (RoleOf(*c)) {
        case Role::Rect: if (!p.rect) p.rect = static_cast<RectTransform*>(c.get()); break;
        case Role::Group: if (!p.group) p.group = static_cast<LayoutGroup*>(c.get()); break;
        case Role::Fitter: if (!p.fitter) p.fitter = static_cast<ContentSizeFitter*>(c.get()); break;
        case Role::Mask: if (!p.mask) p.mask = static_cast<RectMask2D*>(c.get()); break;
        case Role::Graphic: p.hasGraphic = true; break;
        case Role::None: break;
        }
    }
    return p;
}

// Graphics of `g` that draw, in component order.
template <class F>
void EachDrawnGraphic(const GameObject& g, F&& f) {
    for (auto& c : g.components())
        if (RoleOf(*c) == Role::Graphic)
            if (auto* gr = static_cast<Graphic*>(c.get()); gr->enabled() && !gr->destroyed()) f(gr);
}

} // namespace

// Computes one element's rect from its parent frame; returns the frame for its children.
class LayoutPass {
public:
    // Example on one axis: a parent 200 wide with pivot 0.5 has local x from -100 to 100. A child
    // with anchors 0 and 1, sizeDelta -20, pivot 0.5 and no offset gets size 180, its pivot at 0
    // and its own rect from -90 to 90.
    static Frame Place(RectTransform& rt, const Frame& parent) {
        Vector2 psize{parent.local.width, parent.local.height};
        Vector2 pmin{parent.local.x, parent.local.y};
        Vector2 amin{pmin.x + rt.anchorMin_.x * psize.x, pmin.y + rt.anchorMin_.y * psize.y};
        Vector2 amax{pmin.x + rt.anchorMax_.x * psize.x, pmin.y + rt.anchorMax_.y * psize.y};
        Vector2 size{amax.x - amin.x + rt.sizeDelta_.x, amax.y - amin.y + rt.sizeDelta_.y};
        Vector2 local{math::Lerp(amin.x, amax.x, rt.pivot_.x) + rt.anchoredPosition_.x,
                      math::Lerp(amin.y, amax.y, rt.pivot_.y) + rt.anchoredPosition_.y};
        Vector3 ls = rt.transform().localScale();
        Vector2 scale{parent.scale.x * ls.x, parent.scale.y * ls.y};
        // The pivot moves by the parent's scale only. The element's own scale works around the
        // pivot, so it affects the edges below but not this point.
        Vector2 pivotCanvas{parent.pivotInCanvas.x + local.x * parent.scale.x,
                            parent.pivotInCanvas.y + local.y * parent.scale.y};
        Rect own{-rt.pivot_.x * size.x, -rt.pivot_.y * size.y, size.x, size.y};
        float x0 = pivotCanvas.x + own.x * scale.x, x1 = pivotCanvas.x + own.xMax() * scale.x;
        float y0 = pivotCanvas.y + own.y * scale.y, y1 = pivotCanvas.y + own.yMax() * scale.y;
        rt.size_ = size;
        rt.parentSize_ = psize;
        // A negative scale or size swaps the edges, so they are sorted here to keep width and
        // height from going negative for hit tests and clipping.
        rt.canvasRect_ = {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
        float s = parent.canvasScale;
        rt.screenRect_ = {rt.canvasRect_.x * s, rt.canvasRect_.y * s, rt.canvasRect_.width * s, rt.canvasRect_.height * s};
        rt.canvas_ = parent.canvas;
        rt.scale_ = s;
        rt.lossy_ = scale;
        // Keep the Transform on the pivot, so world-space readers see the element where it is.
        Vector3 lp = rt.transform().localPosition();
        if (lp.x != local.x || lp.y != local.y) rt.transform().SetLocalPosition({local.x, local.y, lp.z});
        // Taken after the move above, so the stored version already includes this pass's own
        // write.
        rt.seenVersion_ = rt.transform().version();
        // Canvas, canvas scale and clip carry over from the parent; Visit narrows the clip later
        // if this element clips.
        Frame f = parent;
        f.local = own;
        f.pivotInCanvas = pivotCanvas;
        f.scale = scale;
        return f;
    }

    // The order matters: the element is placed, fitted to its content, arranges its children, adds
    // its graphics and then descends. An inactive object drops its whole subtree, and one without
    // a RectTransform hands its parent's frame on unchanged.
    static void Visit(GameObject& g, const Frame& parent) {
        if (!g.activeSelf()) return;
        Frame frame = parent;
        const Parts parts = PartsOf(g);
        RectTransform* rt = parts.rect;
        if (rt) {
            frame = Place(*rt, parent);
            LayoutGroup* group = parts.group;
            if (group && !group->enabled()) group = nullptr;
            if (ContentSizeFitter* fitter = parts.fitter; fitter && fitter->enabled() && group) {
                bool fitX = fitter->horizontalFit == ContentSizeFitter::Fit::PreferredSize;
                bool fitY = fitter->verticalFit == ContentSizeFitter::Fit::PreferredSize;
                if (fitX || fitY) {
                    Vector2 want = group->PreferredSize(*rt, rt->size_);
                    // The part of the size that comes from the anchors. With anchors spanning 300
                    // and a wanted width of 250, sizeDelta becomes -50, and placing again yields
                    // 250.
                    Vector2 span{rt->size_.x - rt->sizeDelta_.x, rt->size_.y - rt->sizeDelta_.y};
                    if (fitX) rt->sizeDelta_.x = want.x - span.x;
                    if (fitY) rt->sizeDelta_.y = want.y - span.y;
                    // The first placement used the old size, and the rect, edges and child frame
                    // all depend on it.
                    frame = Place(*rt, parent);
                }
            }
            // Must come before the children are visited, because Place reads their anchors,
            // offsets and sizes.
            if (group) group->Arrange(*rt, rt->size_);
        }
        bool clips = St().viewports.count(&g) > 0;
        if (!clips && parts.mask && parts.mask->enabled()) clips = true;
        if (parts.hasGraphic)
            EachDrawnGraphic(g, [&](Graphic* gr) { St().drawList.push_back({gr, frame.canvas, frame.clipped, frame.clip}); });
        // Narrowed after the element's own graphics were added, so a viewport's background is cut
        // by its ancestors' clips but not by its own.
        if (clips && rt) {
            frame.clip = frame.clipped ? Intersect(frame.clip, rt->screenRect_) : rt->screenRect_;
            frame.clipped = true;
        }
        // Copy: layout code never reparents, but a destroyed child must not be visited.
        for (Transform* t : g.transform().children())
            if (!t->gameObject().destroyed()) Visit(t->gameObject(), frame);
    }
};

void UILayout::MarkDirty() {
    // Ignored during a pass, whose own changes to rects belong to its result.
    if (!building_) dirty_ = true;
}

void UILayout::Ensure() {
    // A query made from inside a pass returns at once instead of recursing, and sees the list as
    // built so far.
    if (building_) return;
    if (!dirty_ && frame_ == Time::frameCount()) return;
    Rebuild();
}

Vector2 UILayout::ScreenSize() {
    // At least 1 pixel a side, so a screen reported as 0 still gives the canvases a size to scale
    // from.
    return {static_cast<float>(std::max(1, Device::ScreenWidth())), static_cast<float>(std::max(1, Device::ScreenHeight()))};
}

void UILayout::Rebuild() {
    if (building_) return;
    building_ = true;
    State& st = St();
    st.drawList.clear();
    st.viewports.clear();
    // Collected before any tree is walked, since Visit looks objects up in this set.
    for (ScrollRect* s : st.scrollRects)
        if (Live(s))
            if (RectTransform* v = s->viewportRect()) st.viewports.insert(&v->gameObject());

    // Nested canvases are left out here. Their objects are laid out within the root's tree, and
    // their draw items carry the root canvas.
    std::vector<Canvas*> roots;
    for (Canvas* c : st.canvases)
        if (Live(c) && c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // Camera canvases under overlays; within each, by sorting order, then creation.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        bool ao = a->renderMode == RenderMode::ScreenSpaceOverlay, bo = b->renderMode == RenderMode::ScreenSpaceOverlay;
        // Render mode outranks sorting order: a camera canvas with order 10 still comes before an
        // overlay with order 0.
        if (ao != bo) return !ao;
        return a->sortingOrder < b->sortingOrder;
    });

    Vector2 screen = ScreenSize();
    for (Canvas* c : roots) {
        float s = c->ScaleFor(screen.x, screen.y);
        Frame f;
        f.canvas = c;
        f.canvasScale = s;
        // The screen in canvas units with its origin at the bottom left: 1920 pixels at scale 2
        // make a canvas 960 wide.
        f.local = {0, 0, screen.x / s, screen.y / s};
        f.pivotInCanvas = {0, 0};
        GameObject& g = c->gameObject();
        const Parts parts = PartsOf(g);
        if (RectTransform* rt = parts.rect) {
            // The canvas's own rect is the screen, whatever its data says.
            rt->size_ = rt->parentSize_ = {f.local.width, f.local.height};
            rt->canvasRect_ = f.local;
            rt->screenRect_ = {0, 0, screen.x, screen.y};
            rt->canvas_ = c;
            rt->scale_ = s;
            rt->seenVersion_ = g.transform().version();
            if (LayoutGroup* group = parts.group; group && group->enabled()) group->Arrange(*rt, rt->size_);
        }
        // The root does not pass through Visit, so its graphics are added here, ahead of its
        // children and therefore behind them, with no clip.
        for (auto& comp : g.components())
            if (RoleOf(*comp) == Role::Graphic)
                if (auto* gr = static_cast<Graphic*>(comp.get()); gr->enabled()) st.drawList.push_back({gr, c, false, {}});
        for (Transform* t : g.transform().children())
            if (!t->gameObject().destroyed()) LayoutPass::Visit(t->gameObject(), f);
    }
    building_ = false;
    dirty_ = false;
    frame_ = Time::frameCount();
}

const std::vector<UILayout::DrawItem>& UILayout::DrawList() {
    Ensure();
    return St().drawList;
}

GameObject* UILayout::Raycast(Vector2 p) {
    const auto& list = DrawList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Graphic* g = it->graphic;
        // Active state is checked again because it may have changed since the list was built.
        // Graphics that are not raycast targets let the pointer through to what lies behind.
        if (!g->raycastTarget || !g->isActiveAndEnabled() || g->destroyed()) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        if (rt->screenRect_.Contains(p)) return &g->gameObject();
    }
    return nullptr;
}

bool UILayout::InsideClip(const Graphic& g, Vector2 p) {
    // A graphic that is not in the list counts as unclipped.
    for (const DrawItem& d : DrawList())
        if (d.graphic == &g) return !d.clipped || d.clip.Contains(p);
    return true;
}

void UILayout::Draw(Renderer& renderer) {
    Rebuild();
    int h = renderer.Height();
    bool pushed = false;
    Rect current{};
    // A copy: nothing drawn should lay out again, but a text asking for its rect must not
    // invalidate the walk if it does.
    const std::vector<DrawItem> list = St().drawList;
    for (const DrawItem& d : list) {
        Graphic* g = d.graphic;
        if (!Live(g) || !g->isActiveAndEnabled()) continue;
        // Neighbouring items with the same clip share one push. One level is enough, because
        // nested clips were already intersected during layout.
        if (d.clipped != pushed || (d.clipped && !(d.clip == current))) {
            if (pushed) renderer.PopClip();
            pushed = d.clipped;
            current = d.clip;
            // Flips y for the renderer's top-left origin: with height 1080, a clip at y 100 and
            // 200 high starts at 780.
            if (pushed)
                renderer.PushClip({d.clip.x, static_cast<float>(h) - d.clip.y - d.clip.height, d.clip.width, d.clip.height});
        }
        float s = g->rectTransform() ? g->rectTransform()->canvasScale() : 1.f;
        g->DrawGraphic(renderer, s, h);
    }
    if (pushed) renderer.PopClip();
}

void UILayout::AddCanvas(Canvas* c) {
    St().canvases.push_back(c);
    MarkDirty();
}
void UILayout::RemoveCanvas(Canvas* c) {
    std::erase(St().canvases, c);
    // Matching on the root canvas also drops the items of graphics deeper in its tree.
    std::erase_if(St().drawList, [c](const DrawItem& d) { return d.canvas == c; });
    MarkDirty();
}
void UILayout::Forget(const Graphic* g) {
    std::erase_if(St().drawList, [g](const DrawItem& d) { return d.graphic == g; });
    MarkDirty();
}
void UILayout::AddScrollRect(ScrollRect* s) {
    St().scrollRects.push_back(s);
    MarkDirty();
}
void UILayout::RemoveScrollRect(ScrollRect* s) {
    std::erase(St().scrollRects, s);
    MarkDirty();
}

void UILayout::Reset() {
    // Only computed results are cleared; canvases and scroll rects stay registered until their own
    // Remove calls.
    St().drawList.clear();
    St().viewports.clear();
    dirty_ = true;
    frame_ = -1;
}

} // namespace engine
