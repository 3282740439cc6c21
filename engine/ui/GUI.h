// The immediate-mode GUI, for Component::OnGUI: controls drawn and hit-tested where they are
// called, at rectangles in screen pixels from the TOP-LEFT. Controls are told apart by their
// order of calls within the pass, so a field keeps its focus while the same GUI is drawn each
// frame. Input is read from Input even when nothing is drawn (headless runs).
#pragma once
#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine {

class GUI {
public:
    /// Plain text, left-aligned and centred vertically.
    static void Label(Rect r, std::string_view text);
    /// A dark panel with optional centred text.
    static void Box(Rect r, std::string_view text = {});
    /// True in the frame a press that began on the button is released over it.
    static bool Button(Rect r, std::string_view text);
    /// A one-line field: a press focuses it; typed text and Backspace edit it; the edited text is
    /// returned (the given text when not focused).
    static std::string TextField(Rect r, std::string text, int maxLength = 0);

    /// Text size in px; 0 picks it from each control's height.
    static inline int fontSize = 0;
    static inline Color textColor = Color::White();

    /// Forgets focus and the pressed control (between runs).
    static void Reset();
};

} // namespace engine
