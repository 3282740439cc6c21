/*
 * Turns the pointer snapshot from Input into handler calls. Process keeps one PointerState per
 * pointer id, so the objects found at the press are remembered until the release, and drag, up and
 * click are judged against them. Raycasters decide what was hit, and FindHandler climbs from there
 * to the object that can respond. Input must already hold the frame's events when Process runs.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

struct Entry {
    int priority;
    EventSystem::Raycaster fn;
};
std::vector<Entry>& Raycasters() {
    static std::vector<Entry> r;
    return r;
}

struct PointerState {
    PointerEventData data;
    bool pressed = false;
    bool overUI = false;
    bool eligibleForClick = false;
    Ref<GameObject> clickTarget;
};
std::map<int, PointerState>& States() {
    static std::map<int, PointerState> s;
    return s;
}

// Returns the nearest object, g itself included, that has an active component implementing H. A
// null g gives null, so a missed raycast can be passed straight in.
template <class H>
GameObject* FindHandler(GameObject* g) {
    for (; g; g = g->parentObject())
        for (auto& c : g->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return g;
    return nullptr;
}

template <class H, class F>
void Send(GameObject* g, F&& call) {
    if (!g || g->destroyed()) return;
    // Copy the list: a handler may add components.
    std::vector<Component*> comps;
    for (auto& c : g->components()) comps.push_back(c.get());
    // Activity and destruction are tested just before each call, because an earlier handler in
    // this loop may have disabled or destroyed a later component.
    for (Component* c : comps)
        if (auto* h = dynamic_cast<H*>(c); h && c->isActiveAndEnabled() && !c->destroyed()) call(*h);
}

} // namespace

void EventSystem::AddRaycaster(int priority, Raycaster r) {
    auto& v = Raycasters();
    v.push_back({priority, std::move(r)});
    // The stable sort keeps raycasters of equal priority in the order they were added.
    std::stable_sort(v.begin(), v.end(), [](const Entry& a, const Entry& b) { return a.priority < b.priority; });
}

void EventSystem::ClearRaycasters() { Raycasters().clear(); }

GameObject* EventSystem::RaycastAt(Vector2 screen, int* priority) {
    // The first hit ends the search, so a UI element at priority 0 hides a collider at 100. On a
    // miss, *priority is left untouched.
    for (auto& e : Raycasters())
        if (GameObject* g = e.fn(screen)) {
            if (priority) *priority = e.priority;
            return g;
        }
    return nullptr;
}

void EventSystem::Reset() { States().clear(); }

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    for (auto& [id, st] : States())
        if ((pointerId == -2 || id == pointerId) && st.overUI) return true;
    // overUI is set only while a pointer is pressed. For -2 the pointers are also raycast where
    // they are now, so a hovering mouse counts; a specific id gets no such check.
    if (pointerId == -2) {
        for (auto& p : Input::pointers()) {
            int prio = 0;
            if (RaycastAt(p.position, &prio) && prio < kWorldPriority) return true;
        }
    }
    return false;
}

void EventSystem::Process() {
    for (const Input::Pointer& p : Input::pointers()) {
        PointerState& st = States()[p.id];
        PointerEventData& d = st.data;
        d.pointerId = p.id;
        // Measured from the position seen by the previous Process; a press resets it to zero
        // below, so a new finger does not report a jump.
        d.delta = p.position - d.position;
        d.position = p.position;

        if (p.downThisFrame) {
            int prio = 0;
            GameObject* hit = RaycastAt(p.position, &prio);
            st.pressed = true;
            st.overUI = hit && prio < kWorldPriority;
            d.pressPosition = p.position;
            d.delta = {};
            d.dragging = false;
            d.pointerEnter = hit;
            GameObject* press = FindHandler<IPointerDownHandler>(hit);
            GameObject* click = FindHandler<IPointerClickHandler>(hit);
            // Without a down handler, the click target stands in and is the object offered the
            // pointer up.
            d.pointerPress = press ? press : click;
            d.pointerDrag = FindHandler<IDragHandler>(hit);
            st.clickTarget = click;
            st.eligibleForClick = true;
            if (press) Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
            // World hits also get OnMouseDown, on the nearest object upwards with at least one
            // active component; its parents are then not asked.
            if (hit && prio >= kWorldPriority)
                for (GameObject* g = hit; g; g = g->parentObject()) {
                    bool any = false;
                    for (auto& c : g->components())
                        if (c->isActiveAndEnabled()) {
                            c->OnMouseDown();
                            any = true;
                        }
                    if (any) break;
                }
        }

        if (st.pressed && p.pressed && d.pointerDrag) {
            GameObject* drag = d.pointerDrag.get();
            // With the default threshold of 10, a press at (100, 100) moved to (106, 108) is
            // exactly 10 pixels away and starts the drag. From then on this press can no longer
            // become a click.
            if (!d.dragging && (p.position - d.pressPosition).magnitude() >= dragThreshold) {
                d.dragging = true;
                st.eligibleForClick = false;
                Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            }
            if (d.dragging && (d.delta.sqrMagnitude() > 0 || p.downThisFrame))
                Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
        }

        // A press and release within one frame pass through both blocks in the same call, so a
        // quick tap still clicks. A release whose press was not seen here is ignored.
        if (p.upThisFrame && st.pressed) {
            st.pressed = false;
            if (GameObject* press = d.pointerPress.get())
                Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            if (st.eligibleForClick) {
                // A click needs the release to resolve to the same handler object as the press;
                // different children of one button both resolve to the button.
                GameObject* under = FindHandler<IPointerClickHandler>(RaycastAt(p.position));
                if (under && under == st.clickTarget.get())
                    Send<IPointerClickHandler>(under, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
            }
            // End drag comes last, so the up handler still sees dragging as true.
            if (d.dragging)
                if (GameObject* drag = d.pointerDrag.get())
                    Send<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
            d.dragging = false;
            d.pointerPress.reset();
            d.pointerDrag.reset();
            st.overUI = false;
        }
    }
    // Forget fingers that are gone.
    std::erase_if(States(), [](const auto& kv) {
        // Negative ids, the mouse, keep their state between presses.
        if (kv.first < 0) return false;
        for (auto& p : Input::pointers())
            if (p.id == kv.first) return false;
        return true;
    });
}

} // namespace engine
