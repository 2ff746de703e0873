#pragma once
// The arena director of the game controller: the battlefield of the player's level (arena model,
// obstacle set, ambient look, weather, water) and the death ring. Every model it builds is kept
// for reuse. Its timed sequences run on the controller, so they go on while a screen that asked
// for them is hidden. GameManager derives from this, so the fields and operations keep their
// names there.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/core/GameManagerTypes.h"

class MainCamera;
class MatchState;
class ProfileProperties;

namespace eng {
class Animator;
class Component;
class GameObject;
class Light;
class MeshRenderer;
class Transform;
struct Material;
struct RenderSettings;
}  // namespace eng

class ArenaDirector {
public:
    // The game controller's arena (the controller is created when missing, as by
    // GameManager::Instance()); none once shutdown has begun.
    static ArenaDirector* Instance();
    // The arena of the controller in the scene, if there is one (never creates it).
    static ArenaDirector* Find(bool includeInactive = false);

    eng::RenderSettings* fog = nullptr;              // setting: the renderer's distance fog, following the ambient
    eng::Light* gameLighting = nullptr;              // setting: the scene's main light
    eng::Ref<eng::GameObject> deathRing;             // setting
    eng::Transform* deathRingParent = nullptr;       // setting
    eng::Animator* deathRingAnimator = nullptr;      // setting
    std::map<std::string, eng::Ref<eng::GameObject>> loadedWeather;
    GameManagerTypes::AMBIENT currentAmbient = GameManagerTypes::AMBIENT::DAY;
    GameManagerTypes::WEATHER currentWeather = static_cast<GameManagerTypes::WEATHER>(0);
    std::vector<glm::vec4> lightColor;               // setting, one per AMBIENT
    std::vector<glm::vec4> ambientColor;             // setting, one per AMBIENT
    std::vector<glm::vec4> ambientLightColor;        // setting, one per AMBIENT: the renderer's ambient light
    std::vector<std::shared_ptr<eng::Material>> listWaterMaterial;  // setting
    eng::MeshRenderer* water = nullptr;              // setting
    std::string currentArena;
    eng::Transform* parentArena = nullptr;           // setting
    std::map<std::string, eng::Ref<eng::GameObject>> loadedArena;
    std::string currentObstacle;
    eng::Animator* currentAnimatorObstacle = nullptr;
    eng::Transform* parentObstacle = nullptr;        // setting
    std::map<std::string, eng::Ref<eng::GameObject>> loadedObstacle;
    eng::Transform* parentWeather = nullptr;         // setting

    void LoadArena();
    eng::Sequence _LoadArena();
    void SetAmbient(bool isHome);
    void SetActiveObstacle(bool isActive);
    void LoadWeather();
    void LoadWater();
    eng::Sequence _LoadWeather();
    eng::Sequence _LoadWater();
    void ResetDeathRing();
    // Builds the death ring under its (inactive) parent when it is not there yet. A recorded match
    // starts with it built, so that it plays the same whether or not an earlier match built it.
    void EnsureDeathRing();
    // The ambient colour as the fog holds it: 8 bits per channel, halves rounded to even.
    static glm::u8vec4 ToFogColor32(const glm::vec4& color);
    void SetDeathRing(float size);
    eng::Sequence _SetDeathRing(float size);

protected:
    // `owner` runs the sequences; the level comes from `profile`, the ring shrinks only while
    // `match` is fought, and `camera`'s background follows the ambient.
    ArenaDirector(eng::Component& owner, const ProfileProperties& profile, const MatchState& match,
                  const eng::Ref<MainCamera>& camera)
        : owner_(owner), profile_(profile), match_(match), camera_(camera) {}
    ~ArenaDirector() = default;

private:
    eng::Sequence _ShowObstacles();
    eng::SequenceHandle obstacleShow;  // the pending show of SetActiveObstacle(true)

    eng::Component& owner_;
    const ProfileProperties& profile_;
    const MatchState& match_;
    const eng::Ref<MainCamera>& camera_;
};
