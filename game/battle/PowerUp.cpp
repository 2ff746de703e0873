/*
 * Applies a pick-up to the gyro that took it. Guards come first, then the effect on scale or
 * tuning, the mass update and the spawned "_GET" object; last, the pick-up leaves the match's list
 * and the scene. A NONE pick-up puts the gyro's defaults back.
 */
#include "game/battle/PowerUp.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/Gyro.h"
#include "game/battle/MatchState.h"
#include "game/core/GameManagerTypes.h"
#include "game/core/Tarvo.h"

namespace {
// Searches again after each erase, so a copy of a copy also comes back to its plain template name.
std::string WithoutClone(std::string name) {
    const std::string tag = "(Clone)";
    for (auto pos = name.find(tag); pos != std::string::npos; pos = name.find(tag)) name.erase(pos, tag.size());
    return name;
}
}  // namespace

void PowerUp::SetPowerUp(Gyro& gyro) {
    if (value <= 0.0f || time <= 0.0f) return;
    if (gameObject()->IsDestroyScheduled()) return;  // already taken in this physics step

    eng::Transform& g = gyro.transform();
    // SIZE adds while SPEED and BOUNCE multiply: two SPEED pick-ups of 1.5 make 2.25 times the
    // speed.
    switch (type) {
        case POWER_UP_TYPE::NONE:
            g.SetLocalScale(glm::vec3(gyro.defaultSize));
            gyro.baseSpeed = gyro.defaultSpeed;
            gyro.maxSpeed = gyro.defaultMaxSpeed;
            gyro.baseBounce = gyro.defaultBounce;
            gyro.maxBounce = gyro.defaultMaxBounce;
            break;
        case POWER_UP_TYPE::SIZE: g.SetLocalScale(g.localScale() + glm::vec3(value)); break;
        case POWER_UP_TYPE::SPEED:
            gyro.baseSpeed *= value;
            gyro.maxSpeed *= value;
            break;
        case POWER_UP_TYPE::BOUNCE:
            gyro.baseBounce *= value;
            gyro.maxBounce *= value;
            break;
    }
    gyro.UpdateMassForScale();  // a bigger gyro is a heavier one

    MatchState* gm = MatchState::Instance();
    // The effect's template is found by name: "POWERUP_001(Clone)" leads to "POWERUP_001_GET", so
    // renaming a pick-up breaks the link.
    const std::string path = (gm ? GameManagerTypes::POWERUP_PREFAB_PATH : std::string("Prefabs/PowerUp/")) +
                             WithoutClone(gameObject()->name) + "_GET";
    auto* resources = eng::GetService<eng::Resources>();
    if (auto tmpl = resources ? resources->Load(path) : nullptr)
        eng::Resources::Instantiate(*tmpl, transform().position(), glm::quat(1, 0, 0, 0), transform().parent());
    else
        Tarvo::LogWarning("PowerUp: no pick-up effect template at " + path);

    BattleFeedback::PlaySpawn();
    // Drops this pick-up from the match's list, along with entries listed twice.
    if (gm) {
        auto& spawned = gm->powerUpSpawned;
        spawned.erase(std::remove_if(spawned.begin(), spawned.end(),
                                     [this](const eng::Ref<eng::GameObject>& r) { return r.Get() == gameObject(); }),
                      spawned.end());
    }
    eng::Destroy(gameObject());
}
