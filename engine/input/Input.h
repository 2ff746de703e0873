#pragma once
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"

namespace eng {

// Keys the game and engine ask about (a small, portable set).
enum class Key {
    Escape, Back, Space, Enter, Backspace, Tab, Up, Down, Left, Right,
    W, A, S, D, P, R, F11, Number1, Number2, Delete, Home, End, B, Number3, Number4,
    // Gamepad buttons (south A, east B, d-pad, shoulders, start/back).
    PadA, PadB, PadX, PadY, PadUp, PadDown, PadLeft, PadRight, PadLeftShoulder, PadRightShoulder, PadStart,
    PadBack,
};

// A key going down or text typed, in the order they came within a frame.
struct TypedEvent {
    Key key = Key::Escape;  // when `text` is empty
    std::string text;       // UTF-8, when typed text
    bool isText() const { return !text.empty(); }
};

// The input state of the current frame. Backends (the window, a scripted test
// driver) feed it between frames; game code reads it. Axes "Horizontal" and
// "Vertical" are in [-1, 1] and combine every source (on-screen joystick,
// keys, gamepad): the one with the largest magnitude wins per axis. The keys
// and the gamepad stand in for a held on-screen joystick: while the primary
// pointer is held (a drag), only the other sources count.
class Input : public Subsystem {
public:
    // What the player used last: the pointer (mouse, touch), the keyboard or a gamepad.
    enum class Device { Pointer, Keyboard, Gamepad };
    Device lastDevice() const { return lastDevice_; }
    // The desktop's joystick stand-ins.
    static constexpr const char* kKeysSource = "keys";
    static constexpr const char* kGamepadSource = "gamepad";
    static bool IsStandIn(const std::string& source) { return source == kKeysSource || source == kGamepadSource; }

    // Reading, for game code.
    float GetAxis(const std::string& name) const;
    // The joystick counts as held: the primary pointer is down, or a stand-in is deflected
    // (a steering key held, the stick out of its dead zone).
    bool joystickHeld() const;
    bool GetKey(Key k) const { return !muted_ && held_.count(k) > 0; }
    bool GetKeyDown(Key k) const { return !muted_ && down_.count(k) > 0; }
    bool GetKeyUp(Key k) const { return !muted_ && up_.count(k) > 0; }
    bool anyKeyDown() const { return !muted_ && !down_.empty(); }  // a key or gamepad button went down this frame
    // The back key: Escape on the desktop, the Android back button, a gamepad's B.
    bool BackPressed() const {
        return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back) || GetKeyDown(Key::PadB);
    }
    // One source of an axis (0 when it never reported), e.g. the gamepad's stick alone.
    float GetAxisSource(const std::string& axis, const std::string& source) const;
    // The pointer moved, was pressed or scrolled in this frame.
    bool pointerActive() const {
        return !muted_ && (pointerMoved_ || pointerDown_ || pointerUp_ || wheel_ != 0.0f);
    }

    // Primary pointer (mouse button 0 or the first finger), window pixels.
    bool pointerHeld() const { return !muted_ && pointerHeld_; }
    bool pointerDown() const { return !muted_ && pointerDown_; }  // pressed this frame
    bool pointerUp() const { return !muted_ && pointerUp_; }      // released this frame
    glm::vec2 pointerPosition() const { return pointerPos_; }
    float wheelDelta() const { return muted_ ? 0.0f : wheel_; }
    const std::string& textInput() const { return muted_ ? kNoText : text_; }  // UTF-8 typed this frame
    // Every key press and piece of text of this frame in order, repeated presses included
    // (GetKeyDown tells only that a key went down at least once).
    const std::vector<TypedEvent>& typedEvents() const { return muted_ ? kNoEvents : typed_; }

    // Muted, the readers above see nothing held, pressed or moved (the backends go on feeding
    // it): a replay on screen keeps the player's hands off the game it shows. Unmuted gives
    // the one who muted it the real state for a while.
    void SetMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    class Unmuted {
    public:
        explicit Unmuted(Input& input) : input_(input), was_(input.muted_) { input.muted_ = false; }
        ~Unmuted() { input_.muted_ = was_; }
        Unmuted(const Unmuted&) = delete;
        Unmuted& operator=(const Unmuted&) = delete;

    private:
        Input& input_;
        bool was_;
    };

    // Feeding, for backends. Sources are named ("joystick", "keys", "gamepad", "script").
    void SetAxisSource(const std::string& axis, const std::string& source, float value);
    void PressKey(Key k);
    void ReleaseKey(Key k);
    void PointerPress(glm::vec2 pos);
    void PointerMove(glm::vec2 pos);
    void PointerRelease(glm::vec2 pos);
    void AddWheel(float d) { wheel_ += d; }
    void AddText(const std::string& utf8);
    // Key presses that came and went between two frames still count as down.
    void BeginFrame(Engine&) override {}
    void EndFrame(Engine&) override;  // clears the per-frame edges

    static Input& Get();

private:
    std::map<std::string, std::map<std::string, float>> axes_;
    std::set<Key> held_, down_, up_;
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false, pointerMoved_ = false;
    glm::vec2 pointerPos_{0.0f};
    float wheel_ = 0.0f;
    Device lastDevice_ = Device::Pointer;
    std::string text_;
    std::vector<TypedEvent> typed_;
    bool muted_ = false;
    static inline const std::string kNoText;
    static inline const std::vector<TypedEvent> kNoEvents;
};

}  // namespace eng
