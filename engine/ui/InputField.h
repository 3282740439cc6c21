// A one-line text entry: a click focuses it and starts SDL text input (the on-screen keyboard
// on phones); typed text (Input::inputString) is filtered by the content type and cut at the
// character limit, Backspace deletes, Return or a press elsewhere ends the edit. onValueChanged
// runs on every change, onEndEdit when the edit ends. The placeholder shows while it is empty.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };

    const std::string& text() const { return text_; }
    /// Cut to the character limit; runs onValueChanged when it changed.
    void SetText(std::string t) { Set(std::move(t), true); }
    void SetTextWithoutNotify(std::string t) { Set(std::move(t), false); }

    /// Characters (code points) allowed; 0 for no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;

    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* g);

    bool isFocused() const;
    void ActivateInputField();
    /// Ends the edit (runs onEndEdit) when focused.
    void DeactivateInputField();
    /// The field being edited, if any.
    static InputField* focused();
    static void ClearFocus();

    ui::UIEvent<std::string> onValueChanged;
    ui::UIEvent<std::string> onEndEdit;

    void OnPointerClick(const PointerEventData&) override;
    void Update() override;
    void Awake() override;
    void OnDisable() override;
    void Read(PropertyReader& r) override;

    /// The characters of `typed` this field's content type accepts, given the present text.
    std::string Filter(const std::string& current, const std::string& typed) const;

private:
    void Set(std::string t, bool notify);
    void UpdateLabel();
    std::string text_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
};

} // namespace engine
