/*
 * Edits one line of text from the frame's typed events and mirrors it into the text and
 * placeholder components. Activation and deactivation keep the field's own focus flag in step with
 * the UI system's, and ProcessTyping changes text_ only between the two. Listeners hear a change
 * before the end of the edit that caused it.
 */
#include "engine/ui/UiInputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/text/Utf8.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {
constexpr float kRepeatDelay = 0.45f;
constexpr float kRepeatEvery = 0.05f;
}  // namespace

void UiInputField::SetText(const std::string& t) {
    text_.clear();
    Append(t);
    Refresh();
}

// Walks whole code points and copies their original bytes, so the limit never splits a character.
// Text beyond the limit is dropped.
void UiInputField::Append(const std::string& typed) {
    size_t count = utf8::Length(text_);
    for (size_t i = 0; i < typed.size();) {
        size_t start = i;
        uint32_t cp = utf8::Next(typed, i);
        if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) continue;
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        text_.append(typed, start, i - start);
        ++count;
    }
}

bool UiInputField::Backspace() {
    if (text_.empty()) return false;
    utf8::PopBack(text_);
    return true;
}

void UiInputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    // Restarting the phase here makes the caret visible from the first moment.
    caretPhase_ = now_;
    backspaceHeld_ = repeatTimer_ = 0.0f;
    if (auto* ui = UiSystem::Get()) ui->SetFocus(this);
    Refresh();
}

void UiInputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the calls below, so a nested call returns at once and onEndEdit is sent once
    // per edit.
    focused_ = false;
    if (auto* ui = UiSystem::Get()) ui->ClearFocus(this);
    Refresh();
    onEndEdit.Invoke(text_);
}

void UiInputField::OnDisable() {
    DeactivateInputField();
    UiSelectable::OnDisable();
}

void UiInputField::ProcessTyping(const Input& input, float dt, double unscaledTime) {
    now_ = unscaledTime;
    if (!focused_) return;
    // Compared after all events, so a letter typed and erased within one frame sends no change.
    const std::string before = text_;
    // Every press and piece of text of the frame, in order: fast typing loses nothing.
    bool backspacePressed = false, enter = false;
    for (const TypedEvent& e : input.typedEvents()) {
        if (e.isText()) {
            Append(e.text);
        } else if (e.key == Key::Backspace) {
            Backspace();
            backspacePressed = true;
        } else if (e.key == Key::Enter) {
            enter = true;
            break;  // the edit ends here; what follows is not for the field
        } else {
            continue;
        }
        caretPhase_ = unscaledTime;
    }
    if (backspacePressed) {
        backspaceHeld_ = 0.0f;
        repeatTimer_ = 0.0f;
    } else if (input.GetKey(Key::Backspace)) {
        backspaceHeld_ += dt;
        if (backspaceHeld_ >= kRepeatDelay) {
            repeatTimer_ += dt;
            // A long frame catches up: with 0.12 s on the timer two characters go and 0.02 s stays
            // for the next frame.
            while (repeatTimer_ >= kRepeatEvery) {
                repeatTimer_ -= kRepeatEvery;
                Backspace();
            }
        }
    }
    if (text_ != before) onValueChanged.Invoke(text_);
    Refresh();
    if (enter) DeactivateInputField();
}

void UiInputField::Refresh() {
    if (UiText* t = textComponent.Get()) {
        t->richText = false;
        t->text = text_;
        // The caret blinks twice a second and shows at once after typing.
        t->caretVisible = focused_ && std::fmod(now_ - caretPhase_, 1.0) < 0.5;
    }
    if (UiText* p = placeholder.Get()) {
        bool show = text_.empty();
        if (p->gameObject()->activeSelf() != show) p->gameObject()->SetActive(show);
    }
}

}  // namespace eng
