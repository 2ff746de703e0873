#pragma once
// A burst of confetti drawn by the UI: paper pieces that shoot up from the object's rectangle,
// tumble and fall under gravity, then fade. Play restarts the burst from its beginning (only
// while the burst is on screen).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace eng {
class UiImage;
}

class ConfettiBurst : public eng::Component {
public:
    int pieces = 60;
    float duration = 2.2f;            // seconds until the last piece has faded
    glm::vec2 launchSpeed{900, 1700};  // canvas units per second, upward
    float spread = 700.0f;            // sideways speed, either way
    float gravity = 2200.0f;
    std::vector<glm::vec4> colors;    // picked per piece

    void Awake() override;  // makes the pieces (hidden)
    void Update() override;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }

private:
    struct Piece {
        eng::UiImage* image = nullptr;
        glm::vec2 start{0.0f}, velocity{0.0f};
        float spin = 0.0f;
    };
    void Pose();

    std::vector<Piece> pieces_;
    eng::Random random_{0xC0FFEE};
    float time_ = 0.0f;
    bool playing_ = false;
};
