#pragma once
// The one-time frame-rate probe of the game controller: once the start-up has finished it
// averages the frame rate for three seconds, and a slow device then draws at a lower render
// scale. GameManager derives from this (its fields keep their names there) and feeds it every
// frame from its Update.
class FrameRateProbe {
public:
    // The game controller's probe (the controller is created when missing, as by
    // GameManager::Instance()); none once shutdown has begun.
    static FrameRateProbe* Instance();

    float deltaTime = 0.0f, t = 0.0f, fps = 0.0f;
    bool scrn = false;  // the probe has decided
    float aFps = 0.0f;
    int fCount = 0;
    int scrWidth = 0, scrHeight = 0;  // the screen size at start-up
    bool checkFPS = false;            // set at the end of the start-up

    // One frame of `frame` seconds (game time).
    void ProbeFrame(float frame);
    void ChangeScreenResolution(float _fps);

protected:
    FrameRateProbe() = default;
    ~FrameRateProbe() = default;
};
