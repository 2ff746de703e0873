#pragma once
// SDL events to the engine's input state (private to the window app).
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "engine/input/Input.h"

union SDL_Event;

namespace eng {

class SdlInput {
public:
    explicit SdlInput(Input& input) : input_(input) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // `pixelsPerPoint`: window pixels per SDL window coordinate; `windowPixels`: its size in pixels.
    void Handle(const SDL_Event& e, glm::vec2 pixelsPerPoint, glm::vec2 windowPixels);
    // After a batch of events: the key axes from the keys held now.
    void UpdateKeyAxes();

    // Rumble on the open gamepad; false when there is none or it cannot rumble.
    bool Rumble(int milliseconds);
    bool hasGamepad() const { return pad_ != nullptr; }

    static std::optional<Key> MapKey(int32_t sdlKeycode);
    static std::optional<Key> MapPadButton(int sdlControllerButton);
    // A stick's raw (x, y) in [-1, 1] with a radial dead zone, rescaled so the
    // output starts from 0 at the zone's edge.
    static glm::vec2 ApplyDeadZone(glm::vec2 raw, float zone);
    static constexpr float kDeadZone = 0.2f;

private:
    void OpenFirstGamepad();
    void ClosePad();
    void FeedStick();

    Input& input_;
    void* pad_ = nullptr;  // SDL_GameController
    int32_t padId_ = -1;
    glm::vec2 stick_{0.0f};
    bool fingerDown_ = false;
    int64_t finger_ = 0;
};

}  // namespace eng
