/*
 * Draws immediate-mode controls and handles their input in the same call. No control objects
 * exist: each call takes the next number of the frame, and the shared State remembers by number
 * which control is pressed or being edited. Callers therefore have to issue the same controls in
 * the same order each frame, or a press or edit moves to another control. Input is handled even
 * without a renderer; only the drawing is skipped.
 */
#include "engine/ui/GUI.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Utf8Text.h"

#include <cmath>

namespace engine {

namespace {

struct State {
    long frame = -1;
    int next = 0;      // id of the next control called this pass
    int focused = -1;  // text field being edited
    int pressed = -1;  // control a press began on
    bool pressSeen = false;
};
State& St() {
    static State s;
    return s;
}

// Each pass (one per frame) numbers its controls from zero again.
int NextId() {
    State& s = St();
    if (s.frame != Time::frameCount()) {
        s.frame = Time::frameCount();
        s.next = 0;
        s.pressSeen = false;
    }
    return s.next++;
}

// Pointer positions are bottom-left; GUI rectangles are top-left.
Vector2 TopLeft(Vector2 p) { return {p.x, static_cast<float>(Device::ScreenHeight()) - p.y}; }

// Pointers are flipped before the test: on a screen 1920 high, a pointer at y 1900 is at 20 from
// the top.
bool PressedIn(Rect r) {
    for (const Input::Pointer& p : Input::pointers())
        if (p.downThisFrame && r.Contains(TopLeft(p.position))) return true;
    return false;
}

bool ReleasedIn(Rect r) {
    for (const Input::Pointer& p : Input::pointers())
        if (p.upThisFrame && r.Contains(TopLeft(p.position))) return true;
    return false;
}

bool AnyPress() {
    for (const Input::Pointer& p : Input::pointers())
        if (p.downThisFrame) return true;
    return false;
}

int SizeFor(Rect r) {
    if (GUI::fontSize > 0) return GUI::fontSize;
    // Just over half the height, within 8 to 64: a height of 40 gives 22, 10 gives 8 and 200 gives
    // 64.
    return std::clamp(static_cast<int>(std::lround(r.height * 0.55f)), 8, 64);
}

void DrawString(Renderer& ren, Rect r, std::string_view text, TextAnchor align, Color c) {
    if (text.empty()) return;
    TextStyle st;
    st.size = SizeFor(r);
    st.color = c;
    st.alignment = align;
    st.wrap = false;
    st.richText = false;
    TextLayout layout(text, st, {r.width, r.height});
    // Text is not wrapped, so the clip keeps a long line inside its rectangle.
    ren.PushClip(r);
    ren.DrawText(layout, {r.x, r.y});
    ren.PopClip();
}

Renderer* Current() { return RenderSystem::Get(); }

} // namespace

// Frame -1 makes the next control start a new pass, and focus and press are forgotten.
void GUI::Reset() { St() = State{}; }

void GUI::Label(Rect r, std::string_view text) {
    // Takes a number although a label has no input, so labels count in the numbering of the
    // controls after them.
    NextId();
    if (Renderer* ren = Current()) DrawString(*ren, r, text, TextAnchor::MiddleLeft, textColor);
}

void GUI::Box(Rect r, std::string_view text) {
    NextId();
    if (Renderer* ren = Current()) {
        ren->FillRect(r, Color{0.1f, 0.1f, 0.12f, 0.75f});
        DrawString(*ren, r, text, TextAnchor::MiddleCenter, textColor);
    }
}

bool GUI::Button(Rect r, std::string_view text) {
    int id = NextId();
    State& s = St();
    if (PressedIn(r)) s.pressed = id;
    // Needs the press and the release in this same rectangle. It is worked out before the reset
    // below, which clears the pressed control once no pointer is held.
    bool clicked = s.pressed == id && ReleasedIn(r);
    bool held = false;
    for (const Input::Pointer& p : Input::pointers()) held = held || p.pressed;
    if (s.pressed == id && !held) s.pressed = -1;
    if (Renderer* ren = Current()) {
        bool down = s.pressed == id;
        ren->FillRect(r, down ? Color{0.35f, 0.35f, 0.4f, 0.9f} : Color{0.2f, 0.2f, 0.24f, 0.85f});
        DrawString(*ren, r, text, TextAnchor::MiddleCenter, textColor);
    }
    return clicked;
}

// Keeps no text between frames: the caller has to store the result and pass it in again next time.
std::string GUI::TextField(Rect r, std::string text, int maxLength) {
    int id = NextId();
    State& s = St();
    if (PressedIn(r)) s.focused = id;
    else if (s.focused == id && AnyPress()) s.focused = -1; // a press elsewhere ends the edit
    if (s.focused == id) {
        if (Input::GetKeyDown(KeyCode::Backspace)) utf8::PopCodePoint(text);
        for (size_t i = 0; i < Input::inputString().size();) {
            const std::string& in = Input::inputString();
            // Goes through the input one UTF-8 sequence at a time, so a character is added whole
            // or not at all. The minimum stops a cut-off sequence from reading past the end.
            size_t n = std::min(utf8::SequenceLength(static_cast<unsigned char>(in[i])), in.size() - i);
            bool control = n == 1 && (static_cast<unsigned char>(in[i]) < 0x20 || in[i] == 0x7F);
            // The limit counts code points, not bytes, and zero or less means no limit. Once it is
            // reached, further characters are dropped.
            if (!control && (maxLength <= 0 || utf8::CodePoints(text) < static_cast<size_t>(maxLength)))
                text += in.substr(i, n);
            i += n;
        }
    }
    if (Renderer* ren = Current()) {
        bool focus = s.focused == id;
        ren->FillRect(r, focus ? Color{1, 1, 1, 0.95f} : Color{0.92f, 0.92f, 0.92f, 0.85f});
        Rect inner{r.x + 4, r.y, std::max(0.f, r.width - 8), r.height};
        DrawString(*ren, inner, text, TextAnchor::MiddleLeft, Color::Black());
        // The caret shows during the first half of each second.
        if (focus && std::fmod(Time::unscaledTime(), 1.f) < 0.5f) {
            TextStyle st;
            st.size = SizeFor(r);
            st.wrap = false;
            st.richText = false;
            TextLayout l(text, st, {inner.width, inner.height});
            float x = inner.x + (text.empty() ? 0 : l.Bounds().xMax());
            // For text wider than the field, the caret stays 2 pixels inside the right edge.
            ren->FillRect({std::min(x, inner.xMax() - 2), r.y + r.height * 0.2f, 2, r.height * 0.6f}, Color::Black());
        }
    }
    return text;
}

} // namespace engine
