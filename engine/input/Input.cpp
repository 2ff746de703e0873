/*
 * Keeps the input state that backends feed between frames and game code reads. Presses and
 * releases are recorded twice, as lasting state (held keys, pointer held) and as edges of one
 * frame, and EndFrame clears only the edges, text and wheel. It must therefore run after the
 * frame's readers.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

float Input::GetAxis(const std::string& name) const {
    auto it = axes_.find(name);
    if (muted_ || it == axes_.end()) return 0.0f;
    float best = 0.0f;
    for (auto& [source, v] : it->second) {
        if (pointerHeld_ && IsStandIn(source)) continue;  // a drag wins over keys and stick
        // The comparison is strict, so on equal magnitudes the source first in name order wins:
        // gamepad at -0.5 beats keys at 0.5.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return std::clamp(best, -1.0f, 1.0f);
}

float Input::GetAxisSource(const std::string& axis, const std::string& source) const {
    auto it = axes_.find(axis);
    if (it == axes_.end()) return 0.0f;
    auto v = it->second.find(source);
    return v == it->second.end() ? 0.0f : v->second;
}

bool Input::joystickHeld() const {
    if (muted_) return false;
    if (pointerHeld_) return true;
    for (auto& [_, sources] : axes_)
        for (auto& [source, v] : sources)
            if (IsStandIn(source) && v != 0.0f) return true;
    return false;
}

void Input::SetAxisSource(const std::string& axis, const std::string& source, float value) {
    axes_[axis][source] = std::clamp(value, -1.0f, 1.0f);
    // Up to 0.3 the stick still sets the axis but does not claim lastDevice_.
    if (source == "gamepad" && std::fabs(value) > 0.3f) lastDevice_ = Device::Gamepad;
}

void Input::PressKey(Key k) {
    // Relies on the enum order: the gamepad buttons stand last, from PadA on.
    lastDevice_ = k >= Key::PadA ? Device::Gamepad : Device::Keyboard;
    // Repeats while held add nothing, but press, release, press within one frame gives two typed_
    // entries.
    if (!held_.count(k)) {
        down_.insert(k);
        typed_.push_back({k, {}});
    }
    held_.insert(k);
}

void Input::AddText(const std::string& utf8) {
    if (utf8.empty()) return;
    text_ += utf8;
    // The key is only filler here; readers must test isText() first.
    typed_.push_back({Key::Escape, utf8});
}

void Input::ReleaseKey(Key k) {
    if (held_.erase(k)) up_.insert(k);
}

void Input::PointerPress(glm::vec2 pos) {
    lastDevice_ = Device::Pointer;
    pointerPos_ = pos;
    if (!pointerHeld_) pointerDown_ = true;
    pointerHeld_ = true;
}

void Input::PointerMove(glm::vec2 pos) {
    if (pos != pointerPos_) {
        pointerMoved_ = true;
        lastDevice_ = Device::Pointer;
    }
    pointerPos_ = pos;
}

void Input::PointerRelease(glm::vec2 pos) {
    pointerPos_ = pos;
    if (pointerHeld_) pointerUp_ = true;
    pointerHeld_ = false;
}

void Input::EndFrame(Engine&) {
    down_.clear();
    up_.clear();
    pointerDown_ = pointerUp_ = pointerMoved_ = false;
    wheel_ = 0.0f;
    text_.clear();
    typed_.clear();
}

Input& Input::Get() { return *Engine::Get().Service<Input>(); }

}  // namespace eng
