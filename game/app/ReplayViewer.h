#pragma once
// Watching a replay in the window: the match plays with its own camera at 0.5x, 1x, 2x or 4x,
// pauses, and while paused the camera orbits the arena freely (drag, arrow keys, wheel); on
// resume the match's camera takes over again exactly where it was. A caption at the top says
// what plays and how to steer it. The player's input is kept away from the game while it plays.
//
//   Space or P   pause / resume          1 2 3 4   0.5x 1x 2x 4x
//   drag, arrows orbit (paused)          wheel     closer / further (paused)
//   Escape       leave to the home screen
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class GameSession;
namespace eng {
class GameObject;
class UiText;
}

class ReplayViewer {
public:
    static constexpr float kSpeeds[] = {0.5f, 1.0f, 2.0f, 4.0f};

    explicit ReplayViewer(GameSession& game);
    ~ReplayViewer();

    // Reads the viewer's keys and pointer for this frame, moves the orbit camera when paused and
    // refreshes the caption. Call once per window frame, before the engine frame.
    void Update(float realSeconds);
    // Update, then one engine frame: the next recorded frame, or, paused, the scene drawn as it
    // stands (no game time passes).
    void Frame(float realSeconds);

    bool paused() const { return paused_; }
    float speed() const { return kSpeeds[speedIndex_]; }
    // Frames per second the window runs at: the match's 30 times the speed.
    int frameRate() const;
    // The replay has been watched to its end (or left); the caller goes to the home screen.
    bool done() const { return done_; }

    void SetPaused(bool paused);
    void SetSpeed(int index);
    // The orbit while paused: yaw and pitch in degrees about the arena's centre, distance.
    void Orbit(float yawDegrees, float pitchDegrees, float zoom);
    const std::string& caption() const { return captionText_; }

private:
    void PlaceOrbitCamera();
    void RefreshCaption();

    GameSession& game_;
    eng::UiText* caption_ = nullptr;
    eng::GameObject* band_ = nullptr;
    std::string captionText_;
    bool paused_ = false;
    int speedIndex_ = 1;
    bool done_ = false;
    double endedFor_ = 0.0;  // seconds the finished match's result has been up
    // The match camera's pose when paused, given back on resume.
    glm::vec3 savedPosition_{0.0f};
    glm::quat savedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float yaw_ = 0.0f, pitch_ = 30.0f, distance_ = 20.0f;
    bool dragging_ = false;
    glm::vec2 lastPointer_{0.0f};
};
