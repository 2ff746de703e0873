#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"

namespace eng {

// The engine: one scene, the time state, the services and the main loop.
//
// Order of one frame (RunFrame):
//   1. BeginFrame of every subsystem (input, web request polling, ...)
//   2. fixed steps: the accumulator gains the scaled frame time; for every
//      0.02 s in it (at most maximumDeltaTime worth): Start pending components,
//      FixedUpdate of every running component, the subsystems' FixedStep
//      (physics step, then contact and trigger callbacks), then sequences
//      waiting for a fixed step resume
//   3. Start pending components, then Update of every running component
//   4. sequences waiting for a frame, seconds, a condition or another sequence resume
//   5. LateUpdate of every running component, then AfterUpdate of the subsystems
//   6. Render of the subsystems
//   7. deferred destroys, finished sequences freed, EndFrame of the subsystems
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine game code runs in (the most recently constructed one).
    static Engine* Current();
    static Engine& Get() { return *Current(); }

    Scene& scene() { return scene_; }
    TimeState& time() { return time_; }

    // Services by type. Provide<Base>(impl) registers impl under Base; a
    // service that is also a Subsystem takes part in every frame.
    template <class T>
    T* Service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class Base, class Impl = Base>
    Impl* Provide(std::unique_ptr<Impl> impl) {
        Impl* raw = impl.get();
        services_[std::type_index(typeid(Base))] = static_cast<Base*>(raw);
        if constexpr (std::is_base_of_v<Subsystem, Impl>) subsystems_.push_back(raw);
        owned_.push_back(std::shared_ptr<void>(impl.release(), [](void* p) { delete static_cast<Impl*>(p); }));
        return raw;
    }
    // Also registers an extra type for an already provided service.
    template <class Alias, class T>
    void ProvideAlias(T* existing) { services_[std::type_index(typeid(Alias))] = static_cast<Alias*>(existing); }
    // A service the engine does not own (a scene component, a test double): registered under T
    // until Withdraw, which the owner calls before it goes away. Withdrawing one that has been
    // replaced meanwhile leaves the newer one registered.
    template <class T>
    void Lend(T* existing) { services_[std::type_index(typeid(T))] = existing; }
    template <class T>
    void Withdraw(T* existing) {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end() && it->second == existing) services_.erase(it);
    }
    void AddSubsystem(Subsystem* s) { subsystems_.push_back(s); }

    // The frame time used when nothing measures real time (headless, tests).
    void SetFixedFrameDelta(float seconds) { fixedFrameDelta_ = seconds; }
    float fixedFrameDelta() const { return fixedFrameDelta_; }

    void RunFrame();  // one frame of fixedFrameDelta
    void RunFrame(float unscaledDelta);
    // Decides the frame time RunFrame goes on with, given the one it was asked for (a recorder
    // rounds and keeps it, a playback hands back the recorded one). None: as asked.
    void SetFrameDeltaHook(std::function<float(float)> hook) { frameDeltaHook_ = std::move(hook); }
    // Game time gathered towards the next fixed step (in [0, fixedDeltaTime)).
    double fixedStepPhase() const { return accumulator_; }
    void SetFixedStepPhase(double seconds) { accumulator_ = seconds; }
    // A frame in which game time stands still: the subsystems' BeginFrame, AfterUpdate, Render
    // and EndFrame run (input is read, the scene is drawn as it stands), but no component,
    // sequence, fixed step or destroy, and no frame is counted.
    void RunFrozenFrame();
    // True inside RunFrozenFrame: subsystems that move game state (clocks, polling) sit it out.
    bool inFrozenFrame() const { return frozen_; }
    void RunFrames(int n);
    // Runs frames until cond() holds (checked after each frame); false if it never did.
    bool RunUntil(const std::function<bool()>& cond, int maxFrames);

    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Shutdown: destroys every object (OnDestroy runs), then the services.
    void Shutdown();

private:
    Engine* previous_;
    TimeState time_;
    Scene scene_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<Subsystem*> subsystems_;
    std::vector<std::shared_ptr<void>> owned_;
    std::function<float(float)> frameDeltaHook_;
    double accumulator_ = 0.0;
    float fixedFrameDelta_ = 1.0f / 30.0f;
    bool paused_ = false;
    bool frozen_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

// Shorthands for game code.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Get().scene().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Get().scene().FindObjectsOfType<T>(includeInactive);
}
inline void Destroy(GameObject* go) { Engine::Get().scene().Destroy(go); }
inline void Destroy(Component* c) { Engine::Get().scene().Destroy(c); }
inline GameObject* CreateObject(std::string name, Transform* parent = nullptr) {
    return Engine::Get().scene().CreateObject(std::move(name), parent);
}
template <class T>
T* GetService() { return Engine::Get().Service<T>(); }

}  // namespace eng
