// InputField: a one-line text field that takes focus on a press, typed and pasted text, input-method composition and
// backspace.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace snackboard {

class Text;
class Button;
class UiEventSystem;

enum class InputContentType {
    Standard,        // any printable text
    IdentityNumber,  // digits, and an X only as the last character (the last allowed one under a limit)
};

// Put it on an object with a RectTransform; the press that lands on it (through the UI event
// system, so a notice drawn over it wins) focuses it, any other press takes the focus away.
// Only the focused field of a world gets the keyboard's text.
class InputField : public Behaviour<InputField> {
public:
    // Shows the value, the text being composed and the caret.
    Ref<Text> textComponent;
    // Shown while the field is empty and not focused.
    Ref<GameObject> placeholder;
    // Characters (code points), not bytes; 0 means no limit.
    int characterLimit = 0;
    InputContentType contentType = InputContentType::Standard;
    float caretBlinkRate = 0.53f;  // seconds on, then as long off

    const std::string& GetText() const { return value; }
    // Filtered and cut to the limit like typed text.
    void SetText(const std::string& text);
    const std::string& Composition() const { return composition; }

    bool IsFocused() const;
    void Focus();
    void Blur();

    void Update() override;
    void OnDestroy() override;
    void VisitRefs(RefRemapper& remap) override;

    // What typing `text` at the end of `current` gives under the rules of this field.
    std::string Accept(const std::string& current, const std::string& text) const;

private:
    void Refresh();
    bool PressLandsHere() const;

    std::string value;
    std::string composition;
    double focusTime = 0;
    mutable Ref<UiEventSystem> events;
};

}  // namespace snackboard
