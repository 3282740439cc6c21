// The UI pass: lays out every root canvas's tree (rects from anchors, layout groups, size
// fitters), and keeps the resulting list of graphics in drawing order with their clip rects,
// which both drawing and pointer hits use. Laid out lazily: again when a frame has passed or a
// UI element was made, changed or removed since the last pass (objects without UI parts, such
// as the pieces a board makes as it starts, do not count).
#pragma once
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Renderer;
class ScrollRect;

class UILayout {
public:
    struct DrawItem {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        bool clipped = false;
        Rect clip; // screen px, bottom-left origin
    };

    /// Something that changes rects happened; the next query lays out again.
    static void MarkDirty();
    /// Lays out now when anything may have changed since the last pass.
    static void Ensure();
    /// Lays out now, unconditionally.
    static void Rebuild();
    static bool building() { return building_; }

    /// Graphics on active objects of enabled root canvases, back to front.
    static const std::vector<DrawItem>& DrawList();
    /// The topmost graphic taking pointer hits under a screen point, or nullptr.
    static GameObject* Raycast(Vector2 screenPx);
    /// Whether a screen point lies inside the clip rects that hold `g` (true when unclipped).
    static bool InsideClip(const Graphic& g, Vector2 screenPx);
    static void Draw(Renderer& renderer);

    /// Screen size used for canvas scaling: the device's screen.
    static Vector2 ScreenSize();

    static void AddCanvas(Canvas* c);
    static void RemoveCanvas(Canvas* c);
    /// A graphic going away: drop it from the drawing list at once.
    static void Forget(const Graphic* g);
    static void AddScrollRect(ScrollRect* s);
    static void RemoveScrollRect(ScrollRect* s);
    static void Reset();

private:
    static inline bool dirty_ = true;
    static inline bool building_ = false;
    static inline long frame_ = -1;
};

} // namespace engine
