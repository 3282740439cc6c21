// Pointer events for UI elements and colliders: down, begin drag, drag, end drag, up and click go
// to the topmost UI element under the pointer, else to the collider under it. Handlers are the
// interfaces below, implemented by components and found from the hit object up its parents.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = -1;
    /// Screen pixels, origin bottom-left.
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    bool dragging = false;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerEnter; // what was hit at the press
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData&) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData&) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData&) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData&) = 0;
};

class EventSystem {
public:
    /// A raycaster returns the topmost object under a screen point, or nullptr. Lower priority
    /// values are asked first (UI 0, physics 100).
    using Raycaster = std::function<GameObject*(Vector2 screen)>;
    static void AddRaycaster(int priority, Raycaster r);
    static void ClearRaycasters();

    /// Dispatches this frame's pointer changes from Input. Called once per frame by the loop.
    static void Process();
    static void Reset();

    /// True when the given pointer (or any, with -2) is over a UI element.
    static bool IsPointerOverGameObject(int pointerId = -2);
    /// The object a raycast at this point hits (first raycaster that hits), for tests and tools.
    static GameObject* RaycastAt(Vector2 screen, int* priority = nullptr);

    /// Pixels a pointer must move before a drag begins.
    static inline float dragThreshold = 10.f;
    /// Priority value from which raycasters count as world (collider) hits.
    static constexpr int kWorldPriority = 100;
};

} // namespace engine
