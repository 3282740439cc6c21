/*
 * Collects pointer, key and text events into one file-wide state that the getters read. BeginFrame
 * clears the one-frame flags, so it has to run before the events of the new frame are fed in. Each
 * pointer change rebuilds the touch list from the pointers, which keeps the two in step.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
struct State {
    std::vector<Input::Pointer> pointers;
    std::vector<Touch> touches;
    // held keeps an entry with false after a release, while in down and up the mere presence of a
    // key is the answer.
    std::map<KeyCode, bool> held, down, up;
    std::string text;
    Vector2 mouse;
} s;

Input::Pointer& Get(int id) {
    for (auto& p : s.pointers)
        if (p.id == id) return p;
    // Adding to the vector may move its elements, so a reference from Get holds only until the
    // next new pointer.
    s.pointers.push_back({id, s.mouse, s.mouse, false, false, false});
    return s.pointers.back();
}

void RebuildTouches() {
    s.touches.clear();
    for (auto& p : s.pointers) {
        if (p.id < 0) continue;
        // A finger lifted this frame stays listed so that its Ended phase can be seen.
        if (!p.pressed && !p.upThisFrame) continue;
        Touch t;
        t.fingerId = p.id;
        t.position = p.position;
        t.deltaPosition = p.position - p.previous;
        // Began wins when a finger goes down and up within one frame.
        t.phase = p.downThisFrame ? TouchPhase::Began
                  : p.upThisFrame ? TouchPhase::Ended
                  : (t.deltaPosition.sqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary);
        s.touches.push_back(t);
    }
}
} // namespace

void Input::BeginFrame() {
    // Forget pointers released last frame, and per-frame flags.
    std::erase_if(s.pointers, [](const Pointer& p) { return p.upThisFrame && !p.pressed && p.id >= 0; });
    for (auto& p : s.pointers) {
        p.previous = p.position;
        p.downThisFrame = p.upThisFrame = false;
    }
    s.down.clear();
    s.up.clear();
    s.text.clear();
    RebuildTouches();
}

void Input::PointerDown(int id, Vector2 pos) {
    Pointer& p = Get(id);
    // A new finger starts with the mouse's position as previous; landing at (300, 200) would
    // otherwise report a large first movement.
    if (!p.pressed) p.previous = pos;
    p.position = pos;
    p.pressed = true;
    p.downThisFrame = true;
    if (id < 0) s.mouse = pos;
    RebuildTouches();
}

void Input::PointerMove(int id, Vector2 pos) {
    Pointer& p = Get(id);
    p.position = pos;
    if (id < 0) s.mouse = pos;
    RebuildTouches();
}

void Input::PointerUp(int id, Vector2 pos) {
    Pointer& p = Get(id);
    p.position = pos;
    p.pressed = false;
    p.upThisFrame = true;
    if (id < 0) s.mouse = pos;
    RebuildTouches();
}

void Input::ConsumeBackKey() {
    // Only the down edge is removed; GetKey still reports the key as held.
    s.down.erase(KeyCode::Escape);
    s.down.erase(KeyCode::Back);
}

void Input::KeyDown(KeyCode k) {
    // Key repeat sends further downs while the key is held; only the first counts as a new press.
    if (!s.held[k]) s.down[k] = true;
    s.held[k] = true;
}

void Input::KeyUp(KeyCode k) {
    s.held[k] = false;
    s.up[k] = true;
}

void Input::Text(const std::string& utf8) { s.text += utf8; }

void Input::Reset() { s = State{}; }

bool Input::GetMouseButton(int button) {
    // Only button 0 is tracked, as the pointer with a negative id.
    if (button != 0) return false;
    for (auto& p : s.pointers)
        if (p.id < 0) return p.pressed;
    return false;
}

bool Input::GetMouseButtonDown(int button) {
    if (button != 0) return false;
    for (auto& p : s.pointers)
        if (p.id < 0) return p.downThisFrame;
    return false;
}

bool Input::GetMouseButtonUp(int button) {
    if (button != 0) return false;
    for (auto& p : s.pointers)
        if (p.id < 0) return p.upThisFrame;
    return false;
}

Vector2 Input::mousePosition() { return s.mouse; }
int Input::touchCount() { return static_cast<int>(s.touches.size()); }
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) return {};
    return s.touches[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return s.touches; }

bool Input::GetKey(KeyCode k) {
    auto it = s.held.find(k);
    return it != s.held.end() && it->second;
}
bool Input::GetKeyDown(KeyCode k) { return s.down.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return s.up.count(k) > 0; }
const std::string& Input::inputString() { return s.text; }
const std::vector<Input::Pointer>& Input::pointers() { return s.pointers; }

} // namespace engine
