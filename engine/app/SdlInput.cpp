/*
 * Translates SDL events into key, text, pointer, wheel and axis calls on the engine's Input.
 * Handle takes one event at a time; UpdateKeyAxes has to run after the batch, because it reads the
 * key state that those presses and releases produced. At most one gamepad is open, and its
 * instance id filters out button, stick and removal events from others. Keyboard and stick feed
 * the same two axes under separate sources.
 */
#include "engine/app/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace eng {

// ClosePad still writes to input_, so the Input object must outlive this one.
SdlInput::~SdlInput() { ClosePad(); }

// Matches keycodes rather than scancodes, so a letter follows the user's keyboard layout and not
// its physical position. Handle ignores keys that give nullopt.
std::optional<Key> SdlInput::MapKey(int32_t k) {
    switch (k) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_b: return Key::B;
        case SDLK_p: return Key::P;
        case SDLK_r: return Key::R;
        case SDLK_F11: return Key::F11;
        case SDLK_1: return Key::Number1;
        case SDLK_2: return Key::Number2;
        case SDLK_3: return Key::Number3;
        case SDLK_4: return Key::Number4;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        default: return std::nullopt;
    }
}

std::optional<Key> SdlInput::MapPadButton(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
        default: return std::nullopt;
    }
}

glm::vec2 SdlInput::ApplyDeadZone(glm::vec2 raw, float zone) {
    float mag = glm::length(raw);
    // The second test matters when the zone is 0: a centred stick would otherwise be divided by
    // its zero length below.
    if (mag <= zone || mag <= 0.0f) return glm::vec2(0.0f);
    // With a zone of 0.2, a raw (0.6, 0) gives 0.4 / 0.8 = 0.5. A corner such as (1, 1) has length
    // 1.41 and is capped at 1. The zone must be below 1.
    float scaled = std::min(1.0f, (mag - zone) / (1.0f - zone));
    return raw / mag * scaled;
}

void SdlInput::OpenFirstGamepad() {
    // Keeps the gamepad in use when another one is plugged in.
    if (pad_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // SDL also counts joysticks that have no controller mapping; those are skipped.
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
            pad_ = pad;
            // The loop's i is a device index, which can shift as devices come and go. Later
            // button, axis and removal events carry the instance id, so that is what is kept.
            padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            const char* name = SDL_GameControllerName(pad);
            Log::InfoF("gamepad connected: {}", name ? name : "?");
            return;
        }
    }
}

void SdlInput::ClosePad() {
    if (!pad_) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
    pad_ = nullptr;
    padId_ = -1;
    // Zeroed before FeedStick so that the axes return to rest; otherwise the last tilt would keep
    // steering after the gamepad is gone.
    stick_ = glm::vec2(0.0f);
    FeedStick();
    // A pulled-out gamepad leaves no button held.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (auto k = MapPadButton(b)) input_.ReleaseKey(*k);
}

bool SdlInput::Rumble(int ms) {
    auto* pad = static_cast<SDL_GameController*>(pad_);
    // SDL returns 0 on success. The two strengths are for the low and high frequency motors, out
    // of 0xFFFF.
    return pad && SDL_GameControllerRumble(pad, 0xA000, 0xC000, static_cast<Uint32>(ms)) == 0;
}

void SdlInput::FeedStick() {
    glm::vec2 v = ApplyDeadZone(stick_, kDeadZone);
    input_.SetAxisSource("Horizontal", Input::kGamepadSource, v.x);
    input_.SetAxisSource("Vertical", Input::kGamepadSource, -v.y);  // the stick reports down as positive
}

void SdlInput::UpdateKeyAxes() {
    // Two keys for one direction count once, and opposite directions cancel: D with Right gives 1,
    // D with A gives 0.
    auto held = [&](Key a, Key b) { return input_.GetKey(a) || input_.GetKey(b) ? 1.0f : 0.0f; };
    input_.SetAxisSource("Horizontal", Input::kKeysSource, held(Key::D, Key::Right) - held(Key::A, Key::Left));
    input_.SetAxisSource("Vertical", Input::kKeysSource, held(Key::W, Key::Up) - held(Key::S, Key::Down));
}

// Mouse positions come in window coordinates and are scaled by ppp: x = 100 at 2 pixels per point
// becomes 200. Finger positions are fractions of the window and are scaled by its pixel size: x =
// 0.5 in a 1280 pixel window becomes 640.
void SdlInput::Handle(const SDL_Event& e, glm::vec2 ppp, glm::vec2 windowPixels) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (auto k = MapKey(e.key.keysym.sym)) input_.PressKey(*k);
            break;
        case SDL_KEYUP:
            if (auto k = MapKey(e.key.keysym.sym)) input_.ReleaseKey(*k);
            break;
        case SDL_TEXTINPUT:
            input_.AddText(e.text.text);
            break;
        // Touch arrives twice (as touch and as synthesized mouse); the mouse copies are dropped.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input_.PointerPress(glm::vec2(e.button.x, e.button.y) * ppp);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input_.PointerRelease(glm::vec2(e.button.x, e.button.y) * ppp);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) input_.PointerMove(glm::vec2(e.motion.x, e.motion.y) * ppp);
            break;
        case SDL_MOUSEWHEEL: {
            float y = e.wheel.preciseY;
            // A flipped wheel reports the opposite sign; negating it gives one direction for both
            // settings.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            input_.AddWheel(y);
            break;
        }
        case SDL_FINGERDOWN:
            // Further fingers are ignored until this one lifts. A second finger already down does
            // not take over then, since only a new touch starts a press.
            if (!fingerDown_) {  // the first finger is the primary pointer
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                input_.PointerPress(glm::vec2(e.tfinger.x, e.tfinger.y) * windowPixels);
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_)
                input_.PointerMove(glm::vec2(e.tfinger.x, e.tfinger.y) * windowPixels);
            break;
        case SDL_FINGERUP:
            if (fingerDown_ && e.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                input_.PointerRelease(glm::vec2(e.tfinger.x, e.tfinger.y) * windowPixels);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenFirstGamepad();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // After the open gamepad is removed, another one still plugged in takes its place.
            if (pad_ && e.cdevice.which == padId_) {
                ClosePad();
                OpenFirstGamepad();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!pad_ || e.cbutton.which != padId_) break;
            if (auto k = MapPadButton(e.cbutton.button))
                e.type == SDL_CONTROLLERBUTTONDOWN ? input_.PressKey(*k) : input_.ReleaseKey(*k);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (!pad_ || e.caxis.which != padId_) break;
            // SDL's range is -32768 to 32767, so full deflection one way would come out slightly
            // below -1 without the max. Other axes leave the stick untouched and skip FeedStick.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = std::max(-1.0f, e.caxis.value / 32767.0f);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = std::max(-1.0f, e.caxis.value / 32767.0f);
            else break;
            // Both components are fed again even if one moved: the dead zone works on the stick's
            // length, so a change in x also alters the scaled y.
            FeedStick();
            break;
        default:
            break;
    }
}

}  // namespace eng
