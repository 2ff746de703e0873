#pragma once
// Base of the game's long-lived manager components (GameManager, DatabaseManager, UIManager,
// AudioManager, ResourceManager, LocalNotificationManager): one instance each, reached through
// Instance(), which finds it in the scene or creates it there.
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include <cxxabi.h>

#include "engine/core/Engine.h"

// Every singleton type's static state, so that a fresh engine (a new run of the game, or the next
// test) starts from a clean slate: GameBootstrap calls ResetAll before it builds the scene.
class SingletonRegistry {
public:
    static void Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }
    static void ResetAll() {
        for (auto& r : Resets()) r();
    }

private:
    static std::vector<std::function<void()>>& Resets() {
        static std::vector<std::function<void()>> resets;
        return resets;
    }
};

// The readable name of a type ("AudioManager"), as the singleton objects are named after it.
template <class T>
std::string SingletonTypeName() {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : typeid(T).name();
    std::free(demangled);
    return name;
}

template <class T>
class SingletonComponent : public eng::Component {
public:
    // The one T: the cached one, else the first T found in the scene, else a new object
    // "(singleton) T" carrying a new T. Nothing once an instance of T has been destroyed
    // (shutdown has begun).
    static T* Instance() {
        State& s = state();
        if (s.applicationIsQuitting) return nullptr;
        std::lock_guard<std::recursive_mutex> lock(s._lock);
        if (!s._instance) {
            T* found = eng::FindObjectOfType<T>();
            s._instance = found;
            // With two or more in the scene the first one found is kept; the single scene is never
            // replaced, so nothing has to be marked to survive a scene change.
            if (!found) {
                eng::Scene& scene = eng::Engine::Get().scene();
                // Awake waits until the component is cached, so an Awake that asks for Instance
                // gets this one instead of creating a second.
                scene.BeginConstruction();
                eng::GameObject* go = scene.CreateObject("(singleton) " + SingletonTypeName<T>());
                T* created = go->AddComponent<T>();
                s._instance = created;
                scene.EndConstruction();
            }
        }
        return s._instance.Get();
    }

    static bool applicationIsQuitting() { return state().applicationIsQuitting; }

    // Forgets the cached instance and clears the quitting flag (a new engine, a new scene).
    static void ResetStatics() {
        State& s = state();
        std::lock_guard<std::recursive_mutex> lock(s._lock);
        s._instance.Reset();
        s.applicationIsQuitting = false;
    }

    // Derived classes that override OnDestroy must call this one.
    void OnDestroy() override { state().applicationIsQuitting = true; }

private:
    struct State {
        eng::Ref<T> _instance;
        std::recursive_mutex _lock;
        bool applicationIsQuitting = false;
        State() { SingletonRegistry::Register([] { ResetStatics(); }); }
    };
    static State& state() {
        static State s;
        return s;
    }
};
