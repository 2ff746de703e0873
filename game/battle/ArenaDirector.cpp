// The arena environment of the current level: arena model, obstacle set, ambient look, weather,
// water, and the death ring.
#include "game/battle/ArenaDirector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "game/battle/AudioManager.h"
#include "game/battle/MainCamera.h"
#include "game/battle/MatchState.h"
#include "game/core/Tarvo.h"
#include "game/data/DatabaseManager.h"
#include "game/data/ProfileProperties.h"

namespace {

// Pads to at least three digits: 7 gives "007" and 1234 stays "1234". Asset names are put together
// from this, so the width must match the names on disk.
std::string Id3(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}

// Looks the stage up afresh on each call, so a change of level takes effect at the next load. Null
// means no database or no row for the level; callers must then leave the scene as it is.
const B_Stage* CurrentStage(const ProfileProperties& profile) {
    auto* db = DatabaseManager::Instance();
    const B_Stage* stage = db ? db->stages.GetStage(profile.LevelPlayer()) : nullptr;
    if (!stage) Tarvo::LogWarning("no stage row for level " + std::to_string(profile.LevelPlayer()));
    return stage;
}

std::shared_ptr<const eng::Template> LoadTemplate(const std::string& path) {
    auto* resources = eng::GetService<eng::Resources>();
    auto t = resources ? resources->Load(path) : nullptr;
    if (!t) Tarvo::LogWarning("no template at " + path);
    return t;
}

// A new object from `path` at `at`'s position with no rotation, under `parent`; none when the
// template is missing.
eng::GameObject* Create(const std::string& path, eng::Transform* at, eng::Transform* parent) {
    auto t = LoadTemplate(path);
    if (!t) return nullptr;
    glm::vec3 pos = at ? at->position() : glm::vec3(0.0f);
    eng::GameObject* go = eng::Resources::Instantiate(*t, pos, glm::quat(1, 0, 0, 0));
    if (go && parent) go->transform().SetParent(parent, true);
    return go;
}

// Passes a null object through as a null animator, so the result of ShowOrCreate can be handed in
// unchecked.
eng::Animator* AnimatorOf(eng::GameObject* go) { return go ? go->GetComponentInChildren<eng::Animator>(true) : nullptr; }

// The set `id` of `loaded` shown again at its own size, or else a new one from `path` (see Create),
// kept in `loaded` and brought to unit scale when `scaleNew`; none when neither is there.
eng::GameObject* ShowOrCreate(std::map<std::string, eng::Ref<eng::GameObject>>& loaded, const std::string& id,
                              const std::string& path, eng::Transform* at, eng::Transform* parent, bool scaleNew) {
    auto it = loaded.find(id);
    // An entry can outlive its object. An emptied reference falls through to the creation below,
    // and the new object replaces it under the same id.
    if (it != loaded.end() && it->second) {
        it->second->SetActive(true);
        it->second->transform().SetLocalScale(glm::vec3(1.0f));
        return it->second.Get();
    }
    eng::GameObject* go = Create(path, at, parent);
    if (!go) return nullptr;
    if (scaleNew) go->transform().SetLocalScale(glm::vec3(1.0f));
    loaded[id] = go;
    return go;
}

// Hides the models but keeps them in the map, which is what lets a later load show them again
// without building them anew.
void SwitchOffAll(std::map<std::string, eng::Ref<eng::GameObject>>& loaded) {
    for (auto& [id, ref] : loaded)
        if (eng::GameObject* go = ref.Get()) go->SetActive(false);
}

}  // namespace

// Only starts the sequence; the arena is not complete when this returns, as the work is spread
// over the following fixed steps.
void ArenaDirector::LoadArena() { owner_.StartSequence(_LoadArena()); }

// Arena 3 with obstacle set 12 gives the ids "AR003" and "Obstacle_012". A part whose id has not
// changed is skipped along with its wait, while ambient, weather and water are applied on each
// run.
eng::Sequence ArenaDirector::_LoadArena() {
    const B_Stage* stage = CurrentStage(profile_);
    if (!stage) co_return;
    const std::string arenaId = "AR" + Id3(stage->ArenaId());
    const std::string obstacleId = "Obstacle_" + Id3(stage->ObstacleId());

    if (arenaId != currentArena) {
        // Noted before the wait, so a second load started during that step finds the id already
        // current and does not build the same arena again.
        currentArena = arenaId;
        SwitchOffAll(loadedArena);
        co_await eng::NextFixedStep{};
        ShowOrCreate(loadedArena, arenaId, GameManagerTypes::ARENA_PREFAB_PATH + arenaId, parentArena, parentArena, true);
        if (auto* audio = AudioManager::Instance()) audio->ChangeBgm();
    }

    if (obstacleId != currentObstacle) {
        currentObstacle = obstacleId;
        SwitchOffAll(loadedObstacle);
        co_await eng::NextFixedStep{};
        // Replaced together with the set, and null when the set is missing or has no animator, so
        // _ShowObstacles must check it before playing the spawn clip.
        currentAnimatorObstacle = AnimatorOf(ShowOrCreate(loadedObstacle, obstacleId, GameManagerTypes::OBSTACLE_PREFAB_PATH + obstacleId,
                                                          parentArena, parentObstacle, false));
    }

    co_await eng::NextFixedStep{};
    SetAmbient(false);
    owner_.StartSequence(_LoadWeather());
    owner_.StartSequence(_LoadWater());
}

// Values outside 0 to 1 are clamped first, so 1.2 gives 255. A product of 126.5 goes down to 126
// and one of 127.5 up to 128.
glm::u8vec4 ArenaDirector::ToFogColor32(const glm::vec4& c) {
    auto channel = [](float v) {
        // nearbyint rounds halves to the even neighbour (the default rounding mode).
        return static_cast<uint8_t>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The home screen uses the first entry of the colour lists. A stage's ambient ids count from 1, so
// id 3 reads index 2.
void ArenaDirector::SetAmbient(bool isHome) {
    int index = 0;
    if (!isHome) {
        const B_Stage* stage = CurrentStage(profile_);
        if (!stage) return;
        index = stage->AmbientId() - 1;
    }
    // Only ambientColor decides whether the index is valid, and a rejected one leaves the whole
    // look unchanged. The two light lists are checked separately below; where one is too short,
    // that light keeps its colour. The message adds 1 back to show the id as the stage data has
    // it.
    if (index < 0 || index >= static_cast<int>(ambientColor.size())) {
        Tarvo::LogError("no ambient colour for ambient " + std::to_string(index + 1));
        return;
    }
    const auto i = static_cast<size_t>(index);
    currentAmbient = static_cast<GameManagerTypes::AMBIENT>(index);
    const glm::vec4 ambient = ambientColor[i];
    if (MainCamera* cam = camera_.Get(); cam && cam->camera) cam->camera->backgroundColor = ambient;
    if (fog) {
        // The fog takes the colour after rounding to 8 bits while the camera background above
        // takes it unrounded: a channel of 0.5 becomes 128/255, about 0.502, in the fog.
        fog->fogColor = glm::vec4(ToFogColor32(ambient)) / 255.0f;
        if (i < ambientLightColor.size()) fog->ambientLight = ambientLightColor[i];
    }
    if (gameLighting && i < lightColor.size()) gameLighting->color = lightColor[i];
}

void ArenaDirector::LoadWeather() { owner_.StartSequence(_LoadWeather()); }

eng::Sequence ArenaDirector::_LoadWeather() {
    const B_Stage* stage = CurrentStage(profile_);
    if (!stage) co_return;
    const int w = stage->WeatherId();
    const std::string weatherId = "VFX_WEATHER_" + Id3(w);
    // There is no test for an unchanged id here, unlike in _LoadArena: the same weather is hidden
    // for one fixed step and then shown again.
    SwitchOffAll(loadedWeather);
    co_await eng::NextFixedStep{};
    currentWeather = static_cast<GameManagerTypes::WEATHER>(w);
    auto it = loadedWeather.find(weatherId);
    if (it != loadedWeather.end() && it->second) {
        it->second->SetActive(true);
        it->second->transform().SetLocalScale(glm::vec3(1.0f));
    } else if (eng::GameObject* weather = Create(GameManagerTypes::GYRO_VFX_PREFAB_PATH + weatherId, parentWeather, parentWeather)) {
        weather->transform().SetLocalScale(glm::vec3(1.0f));
        // Only a weather that was really built is remembered, so a missing template is tried again
        // at the next load.
        loadedWeather[weatherId] = weather;
    }
}

void ArenaDirector::LoadWater() { owner_.StartSequence(_LoadWater()); }

eng::Sequence ArenaDirector::_LoadWater() {
    const B_Stage* stage = CurrentStage(profile_);
    if (!stage) co_return;
    // Water ids count from 1 as well. An id outside the list, or one whose slot is empty, keeps
    // the material the water already has.
    const int index = stage->WaterId() - 1;
    if (listWaterMaterial.empty() || index < 0 || index >= static_cast<int>(listWaterMaterial.size()) ||
        !listWaterMaterial[static_cast<size_t>(index)])
        co_return;
    co_await eng::NextFixedStep{};
    if (water) water->material = listWaterMaterial[static_cast<size_t>(index)];
}

// Hides the obstacles at once in either case; with true they come back two seconds later through
// _ShowObstacles. Calling it again with true starts the two seconds over.
void ArenaDirector::SetActiveObstacle(bool isActive) {
    // A show still waiting from an earlier call would bring the obstacles back after this one.
    owner_.StopSequence(obstacleShow);
    if (parentObstacle) parentObstacle->gameObject()->SetActive(false);
    if (isActive) obstacleShow = owner_.StartSequence(_ShowObstacles());
}

eng::Sequence ArenaDirector::_ShowObstacles() {
    co_await eng::WaitSeconds{2.0};
    if (parentObstacle) parentObstacle->gameObject()->SetActive(true);
    // Played after the parent is switched on, as the set sits beneath it. The clip name uses the
    // obstacle id current after the wait, for example "Obstacle_012_spawn".
    if (currentAnimatorObstacle) currentAnimatorObstacle->Play(currentObstacle + "_spawn");
}

// Undoes the shrinking of an earlier match by putting the parent, which carries the ring's size,
// back to scale 1.
void ArenaDirector::ResetDeathRing() {
    if (!deathRingParent) return;
    EnsureDeathRing();
    deathRingParent->gameObject()->SetActive(true);
    deathRingParent->SetLocalScale(glm::vec3(1.0f));
}

// Does nothing while the ring exists, so it may be called repeatedly. If the template was missing,
// deathRing stays empty and the next call tries again.
void ArenaDirector::EnsureDeathRing() {
    if (!deathRingParent) return;
    if (!deathRing) {
        if (eng::GameObject* ring = Create(GameManagerTypes::GYRO_VFX_PREFAB_PATH + "VFX_DEATHRING", deathRingParent, nullptr)) {
            deathRing = ring;
            deathRingAnimator = ring->GetComponent<eng::Animator>();
            if (deathRingAnimator) deathRingAnimator->Stop();
            ring->transform().SetParent(deathRingParent, true);
            // Comes last because the ring was created at its parent's position; this moves it to
            // the origin once it is attached.
            ring->transform().SetPosition(glm::vec3(0.0f));
        }
    }
}

void ArenaDirector::SetDeathRing(float size) { owner_.StartSequence(_SetDeathRing(size)); }

// One run is one step: it takes 0.01 off each axis, waits 0.01 s and starts the next run while the
// scale is still above `size`. Going from 1 to 0.5 takes about 50 steps. The match is checked at
// the start of each step, so the shrinking stops when the fight ends. The first step is taken
// before any comparison with `size`.
eng::Sequence ArenaDirector::_SetDeathRing(float size) {
    if (!match_.isGameplay || !deathRingParent) co_return;
    deathRingParent->SetLocalScale(deathRingParent->localScale() - glm::vec3(0.01f));
    co_await eng::WaitSeconds{0.01};
    if (deathRingParent && deathRingParent->localScale().x > size) owner_.StartSequence(_SetDeathRing(size));
}
