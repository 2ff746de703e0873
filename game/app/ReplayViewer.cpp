/*
 * Shows a recorded match to a viewer who can pause it, change its speed and look around. Each call
 * of Frame first handles input in Update, then runs a normal engine frame, or a frozen one while
 * paused. The game's input is muted for as long as the viewer lives, and Update lifts the mute for
 * its own reading. Pausing saves the match camera and derives an orbit around the world origin
 * from it; resuming puts the saved camera back. The caption follows the state of the viewer and of
 * the tape.
 */
#include "game/app/ReplayViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/app/GameSession.h"
#include "game/replay/MatchTape.h"
#include "game/ui/ScreenStyle.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"

namespace {

// A drag of 100 pixels turns the view by 30 degrees.
constexpr float kOrbitDegreesPerPixel = 0.3f;
constexpr float kOrbitDegreesPerSecond = 90.0f;
constexpr double kResultSeconds = 4.0;  // the finished match's result stays up this long

// Null when there is no main camera, which every caller has to check.
eng::Transform* CameraTransform() {
    eng::Camera* c = eng::Camera::main();
    return c ? &c->transform() : nullptr;
}

}  // namespace

ReplayViewer::ReplayViewer(GameSession& game) : game_(game) {
    if (auto* input = game_.engine().Service<eng::Input>()) input->SetMuted(true);
    // Without a canvas there is no caption: band_ and caption_ stay null, and later uses test for
    // that.
    if (eng::GameObject* canvas = game_.engine().scene().Find("Canvas")) {
        // Low on the screen: clear of the HUD's cards, just above the banner.
        eng::UiImage* band = ScreenStyle::Panel(canvas, "ReplayCaption", ScreenStyle::Hex(0x000000, 0.7f), 30.0f);
        band->raycastTarget = false;
        ScreenStyle::Place(band, {0.5f, 0.0f}, {0.0f, 240.0f}, {1040.0f, 150.0f});
        band_ = band->gameObject();
        caption_ = ScreenStyle::Label(band->gameObject(), "Text", "", 40.0f, eng::TextAnchor::MiddleCenter,
                                      ScreenStyle::kGold);
        caption_->GetComponent<eng::RectTransform>()->Stretch(10, 6, 10, 6);
        caption_->raycastTarget = false;
    }
    RefreshCaption();
}

// Asks for the current engine instead of going through game_, and does nothing when there is none.
ReplayViewer::~ReplayViewer() {
    if (eng::Engine* e = eng::Engine::Current())
        if (auto* input = e->Service<eng::Input>()) input->SetMuted(false);
}

// Scales the base rate of 30 frames per second: a speed of 2 gives 60.
int ReplayViewer::frameRate() const { return static_cast<int>(std::lround(30.0f * speed())); }

void ReplayViewer::SetSpeed(int index) {
    speedIndex_ = std::clamp(index, 0, static_cast<int>(std::size(kSpeeds)) - 1);
    RefreshCaption();
}

void ReplayViewer::SetPaused(bool paused) {
    // Pausing twice must not get past here: the second call would save the orbit's camera over the
    // match's.
    if (paused == paused_) return;
    eng::Transform* cam = CameraTransform();
    if (paused && cam) {
        savedPosition_ = cam->position();
        savedRotation_ = cam->rotation();
        // Start the orbit from where the match camera is.
        const glm::vec3 p = savedPosition_;
        // The floor of 2 keeps the division below away from zero when the camera is at the origin.
        // A camera at (0, 10, 10) gives a distance of about 14.1, yaw 0 and pitch 45.
        distance_ = std::max(glm::length(p), 2.0f);
        yaw_ = glm::degrees(std::atan2(p.x, p.z));
        pitch_ = glm::degrees(std::asin(std::clamp(p.y / distance_, -1.0f, 1.0f)));
    } else if (!paused && cam) {
        // Undoes the orbit, so the match goes on from the view it was paused in.
        cam->SetPosition(savedPosition_);
        cam->SetRotation(savedRotation_);
    }
    paused_ = paused;
    dragging_ = false;
    RefreshCaption();
}

// Moves the camera only while paused, since the match places it otherwise. `zoom` is a factor on
// the distance, so 0.9 moves closer.
void ReplayViewer::Orbit(float yawDegrees, float pitchDegrees, float zoom) {
    if (!paused_) return;
    yaw_ += yawDegrees;
    // The limits keep the camera above the ground plane and short of straight overhead, where the
    // view would have no horizontal direction left.
    pitch_ = std::clamp(pitch_ + pitchDegrees, 5.0f, 85.0f);
    distance_ = std::clamp(distance_ * zoom, 4.0f, 60.0f);
    PlaceOrbitCamera();
}

void ReplayViewer::PlaceOrbitCamera() {
    eng::Transform* cam = CameraTransform();
    if (!cam) return;
    const float y = glm::radians(yaw_), p = glm::radians(pitch_);
    // The reverse of the angles taken in SetPaused: yaw 0, pitch 45 and distance 14.1 lead back to
    // about (0, 10, 10).
    const glm::vec3 at(std::sin(y) * std::cos(p) * distance_, std::sin(p) * distance_, std::cos(y) * std::cos(p) * distance_);
    cam->SetPosition(at);
    // The direction from the camera back to the origin is -at, so the origin stays in the middle
    // of the view.
    cam->SetRotation(eng::LookRotation(-at));
}

// Takes real time, so that the arrow keys and the wait on the result run at the same pace at every
// replay speed.
void ReplayViewer::Update(float realSeconds) {
    eng::Input* input = game_.engine().Service<eng::Input>();
    MatchTape& tape = game_.tape();
    if (input) {
        eng::Input::Unmuted real(*input);
        using eng::Key;
        if (input->GetKeyDown(Key::Space) || input->GetKeyDown(Key::P)) SetPaused(!paused_);
        const Key speedKeys[] = {Key::Number1, Key::Number2, Key::Number3, Key::Number4};
        for (int i = 0; i < 4; ++i)
            if (input->GetKeyDown(speedKeys[i])) SetSpeed(i);
        if (input->BackPressed()) done_ = true;
        if (paused_) {
            const glm::vec2 at = input->pointerPosition();
            // The held test comes second, so a press already released by this update does not
            // leave a drag running.
            if (input->pointerDown()) dragging_ = true;
            if (!input->pointerHeld()) dragging_ = false;
            float yaw = 0.0f, pitch = 0.0f;
            if (dragging_) {
                const glm::vec2 d = at - lastPointer_;
                yaw -= d.x * kOrbitDegreesPerPixel;
                pitch += d.y * kOrbitDegreesPerPixel;
            }
            // An arrow key held for half a second turns the view by 45 degrees.
            const float step = kOrbitDegreesPerSecond * realSeconds;
            if (input->GetKey(Key::Left)) yaw += step;
            if (input->GetKey(Key::Right)) yaw -= step;
            if (input->GetKey(Key::Up)) pitch += step;
            if (input->GetKey(Key::Down)) pitch -= step;
            // One wheel step of +1 gives 0.9 and two give 0.81, while -1 gives about 1.11. No
            // movement gives exactly 1, so Orbit is not called for nothing.
            const float zoom = std::pow(0.9f, input->wheelDelta());
            if (yaw != 0.0f || pitch != 0.0f || zoom != 1.0f) Orbit(yaw, pitch, zoom);
            // Updated without a drag too, so a new drag is measured from the previous paused
            // update and not from where the last drag ended.
            lastPointer_ = at;
        }
    }
    // Once every recorded frame has played, the result of the match stays up a moment.
    UIManager* ui = game_.ui();
    if (tape.finished() && ui && ui->uiResult && ui->uiResult->isEndGameForm()) {
        endedFor_ += realSeconds;
        if (endedFor_ >= kResultSeconds) done_ = true;
        if (band_) band_->SetActive(false);  // the result says it all, and needs the room
    }
    RefreshCaption();
}

// Update goes first, so a press of pause already freezes this frame.
void ReplayViewer::Frame(float realSeconds) {
    Update(realSeconds);
    if (paused_) game_.engine().RunFrozenFrame();
    else game_.engine().RunFrame(realSeconds);
}

void ReplayViewer::RefreshCaption() {
    const MatchTape& tape = game_.tape();
    const Replay* r = tape.replay();
    char shown[16];
    // The first speed is shown with one decimal and the others as whole numbers, as in 0.5x and
    // 2x.
    std::snprintf(shown, sizeof shown, speedIndex_ == 0 ? "%.1fx" : "%.0fx", static_cast<double>(speed()));
    std::string text = "REPLAY";
    if (r) text += "  " + (r->name.empty() ? "Level " + std::to_string(r->level) : r->name);
    text += "  " + std::string(shown);
    if (paused_) text += "  PAUSED: drag or arrows to look around";
    else if (tape.finished()) text += "  END";
    text += "\nSpace pause  1-4 speed  Esc leave";
    if (tape.diverged()) text = "This replay no longer plays as it was recorded\n" + text;
    // Called on every update, so the label is touched only when the text has changed.
    if (text == captionText_) return;
    captionText_ = text;
    if (caption_) caption_->SetText(text);
}
