#pragma once
#include <string>

#include "engine/ui/UiEvent.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiText.h"

namespace eng {

class Input;

// A one-line text field (the player's name). A click starts editing: typed
// UTF-8 text is appended, Backspace removes the last character (repeating
// while held), Enter or a press anywhere else ends the edit and sends
// onEndEdit with the text. Control characters and line breaks are not taken.
// The field shows its text in `textComponent` (rich text off, so a name with
// "<" shows as typed) and `placeholder` while the text is empty.
class UiInputField : public UiSelectable {
public:
    Ref<UiText> textComponent;
    Ref<UiText> placeholder;
    int characterLimit = 0;  // code points; 0: none
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text without sending events (cut to the character limit).
    void SetText(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();    // start editing
    void DeactivateInputField();  // end editing: sends onEndEdit

    // Typing of this frame (the UI system calls it for the focused field).
    void ProcessTyping(const Input& input, float unscaledDelta, double unscaledTime);

    void OnPointerClick(const UiPointerEvent&) override { ActivateInputField(); }
    void OnSubmit() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }
    void LateUpdate() override { Refresh(); }
    void OnDisable() override;

private:
    void Refresh();
    void Append(const std::string& typed);
    bool Backspace();

    std::string text_;
    bool focused_ = false;
    float backspaceHeld_ = 0.0f;
    float repeatTimer_ = 0.0f;
    double caretPhase_ = 0.0;
    double now_ = 0.0;
};

}  // namespace eng
