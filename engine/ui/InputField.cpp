/*
 * Runs text entry for one focused field at a time, held in a file-wide reference. A click takes
 * the focus; from then on Update reads the frame's presses and keys, passes typed text through
 * Filter and stores it by way of Set, which truncates it, refreshes the label and raises
 * onValueChanged. Return, a press outside, disabling and losing focus to another field all lead to
 * DeactivateInputField, which runs onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8Text.h"

#include <SDL.h>

namespace engine {

ENGINE_REGISTER_COMPONENT(InputField);

namespace {
Ref<InputField> g_focused;

// Without SDL's video subsystem, as in a headless run, the text input calls are skipped and focus
// still works.
bool IsTextInputAvailable() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
} // namespace

InputField* InputField::focused() { return g_focused.get(); }
void InputField::ClearFocus() {
    if (InputField* f = g_focused.get()) f->DeactivateInputField();
    g_focused.reset();
}

bool InputField::isFocused() const { return g_focused.get() == this; }

void InputField::ActivateInputField() {
    if (!IsInteractable() || isFocused()) return;
    // The other field must finish before the focus moves: DeactivateInputField does nothing for a
    // field that is not focused, and its SDL_StopTextInput would undo a start made earlier.
    if (InputField* other = g_focused.get()) other->DeactivateInputField();
    g_focused = this;
    // On a phone this raises the on-screen keyboard.
    if (IsTextInputAvailable()) SDL_StartTextInput();
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Focus is dropped before onEndEdit runs, so a handler that calls this again returns at the
    // check above instead of recursing.
    g_focused.reset();
    if (IsTextInputAvailable()) SDL_StopTextInput();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateLabel();
}

void InputField::Set(std::string t, bool notify) {
    // Truncating before the comparison means typing past the limit is no change: with limit 5,
    // "hello" plus "x" is "hello" again and no event runs.
    t = utf8::Truncate(std::move(t), characterLimit);
    bool changed = t != text_;
    text_ = std::move(t);
    UpdateLabel();
    if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent_.get()) {
        // One star stands for each code point, not each byte, so the mask has as many characters
        // as the text.
        if (contentType == ContentType::Password || contentType == ContentType::Pin)
            t->SetText(std::string(utf8::CodePoints(text_), '*'));
        else
            t->SetText(text_);
    }
    if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

std::string InputField::Filter(const std::string& current, const std::string& typed) const {
    std::string out;
    // Grows with each accepted character, so several typed in one frame are checked against each
    // other. For a decimal field, "-1.5.2" typed into an empty field gives "-1.52", as the second
    // point is refused.
    std::string sofar = current;
    for (size_t i = 0; i < typed.size();) {
        size_t n = std::min(utf8::SequenceLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
        std::string ch = typed.substr(i, n);
        i += n;
        unsigned char c = static_cast<unsigned char>(ch[0]);
        bool ascii = n == 1;
        bool digit = ascii && c >= '0' && c <= '9';
        bool letter = ascii && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        if (ascii && (c < 0x20 || c == 0x7F)) continue; // control characters never enter a field
        bool ok = true;
        switch (contentType) {
        case ContentType::IntegerNumber: ok = digit || (c == '-' && sofar.empty()); break;
        case ContentType::DecimalNumber:
            ok = digit || (c == '-' && sofar.empty()) || (c == '.' && sofar.find('.') == std::string::npos);
            break;
        case ContentType::Pin: ok = digit; break;
        case ContentType::Alphanumeric: ok = digit || letter; break;
        // Multi-byte characters pass, so accented letters are accepted in names; of ASCII only
        // letters and these four marks are.
        case ContentType::Name: ok = !digit && (!ascii || letter || c == ' ' || c == '\'' || c == '-' || c == '.'); break;
        case ContentType::EmailAddress: ok = ascii && c != ' '; break;
        case ContentType::Standard:
        case ContentType::Password: ok = true; break;
        }
        if (!ok) continue;
        out += ch;
        sofar += ch;
    }
    return out;
}

void InputField::Update() {
    if (!isFocused()) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // A press anywhere outside the field ends the edit.
    for (const Input::Pointer& p : Input::pointers()) {
        if (!p.downThisFrame) continue;
        GameObject* hit = EventSystem::RaycastAt(p.position);
        bool inside = false;
        // Climbing the parents lets a hit on a child, such as the label, count as inside the
        // field.
        for (GameObject* g = hit; g; g = g->parentObject())
            if (g == &gameObject()) inside = true;
        if (!inside) {
            DeactivateInputField();
            return;
        }
    }
    std::string next = text_;
    // Backspace applies before the frame's typed text, and Filter sees the shortened text: once a
    // lone "-" is deleted, a new "-" is accepted again.
    if (Input::GetKeyDown(KeyCode::Backspace)) utf8::PopCodePoint(next);
    const std::string& typed = Input::inputString();
    if (!typed.empty()) next += Filter(next, typed);
    if (next != text_) SetText(std::move(next));
    // Handled last so that text typed in the same frame is already stored when onEndEdit receives
    // it.
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

// Read stores the text without touching the label or placeholder; they are brought in line here.
void InputField::Awake() { UpdateLabel(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Read(PropertyReader& r) {
    ReadSelectable(r);
    text_ = r.String("text", text_);
    characterLimit = r.Int("characterLimit", characterLimit);
    if (characterLimit < 0) {
        r.Error("characterLimit", "expected 0 (no limit) or more");
        characterLimit = 0;
    }
    std::string t = r.String("contentType", "standard");
    if (t == "standard") contentType = ContentType::Standard;
    else if (t == "integerNumber") contentType = ContentType::IntegerNumber;
    else if (t == "decimalNumber") contentType = ContentType::DecimalNumber;
    else if (t == "alphanumeric") contentType = ContentType::Alphanumeric;
    else if (t == "name") contentType = ContentType::Name;
    else if (t == "emailAddress") contentType = ContentType::EmailAddress;
    else if (t == "password") contentType = ContentType::Password;
    else if (t == "pin") contentType = ContentType::Pin;
    else r.Error("contentType", "expected standard, integerNumber, decimalNumber, alphanumeric, name, emailAddress, password or pin");
    // Must follow the reading of characterLimit. Text from the data is cut to length but not
    // passed through Filter, and no event runs.
    text_ = utf8::Truncate(text_, characterLimit);
    r.Ref("textComponent", textComponent_, true);
    r.Ref("placeholder", placeholder_, true);
    onValueChanged.persistent = ui::Actions::ReadCalls(r, "onValueChanged");
    onEndEdit.persistent = ui::Actions::ReadCalls(r, "onEndEdit");
}

} // namespace engine
