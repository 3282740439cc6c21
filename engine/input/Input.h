// Per-frame input state: mouse, touches (several fingers) and keys. The app feeds it from SDL
// events; the test harness injects the same events. Screen positions are pixels with the origin
// at the bottom left, y up.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode { None, Escape, Back, Return, Space, Backspace, Delete, Left, Right, Up, Down, Tab, Home, End, F1 };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();

    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    /// The back key went down this frame (Escape on desktop, the Android back key).
    static bool backKeyDown() { return GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::Back); }
    /// Something on top (a full-screen ad) took this frame's back key: nobody else sees it.
    static void ConsumeBackKey();

    /// Text typed this frame (SDL text input), for input fields.
    static const std::string& inputString();

    // Feeding, between frames. The mouse is pointer id -1; fingers are ids 0 and up.
    static void BeginFrame();
    static void PointerDown(int id, Vector2 pos);
    static void PointerMove(int id, Vector2 pos);
    static void PointerUp(int id, Vector2 pos);
    static void KeyDown(KeyCode k);
    static void KeyUp(KeyCode k);
    static void Text(const std::string& utf8);
    static void Reset();

    /// Every pointer currently known (mouse and fingers) with its state this frame.
    struct Pointer {
        int id = -1;
        Vector2 position;
        Vector2 previous;
        bool pressed = false;
        bool downThisFrame = false;
        bool upThisFrame = false;
    };
    static const std::vector<Pointer>& pointers();
};

} // namespace engine
