#pragma once

namespace eng {

class Engine;

// A part of the engine that takes its turn at fixed points of every frame
// (input, physics, audio, renderer, web requests...). Registered with the
// Engine, which calls the hooks in registration order.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame(Engine&) {}          // before anything else: input, polling
    virtual void FixedStep(Engine&, float) {}    // after FixedUpdate: the physics step and its callbacks
    virtual void AfterUpdate(Engine&) {}         // after LateUpdate, before render
    virtual void Render(Engine&) {}
    virtual void EndFrame(Engine&) {}            // after deferred destroys
};

}  // namespace eng
