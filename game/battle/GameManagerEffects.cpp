// The effect queue, effect spawns and vibration.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "game/battle/Gyro.h"
#include "game/battle/VibrateController.h"
#include "game/core/GUtil.h"
#include "game/core/GameManager.h"
#include "game/core/Tarvo.h"

namespace {

// At most this many effect spawns wait; requests beyond are dropped (one starts per frame).
constexpr size_t kMaxPendingParticles = 7;

bool Gone(const eng::Ref<Gyro>& gyro) {
    Gyro* g = gyro.Get();
    return !g || g->IsDestroyScheduled() || g->gameObject()->IsDestroyScheduled();
}

}  // namespace

void GameManager::SpawnParticle(PARTICLE_TYPE type, Gyro* gyro, glm::vec3 pos, float impact) {
    if (particleQueue.size() >= kMaxPendingParticles) return;
    particleQueue.push_back(_SpawnParticle(type, eng::Ref<Gyro>(gyro), pos, impact));
}

eng::Sequence GameManager::_SpawnParticle(PARTICLE_TYPE type, eng::Ref<Gyro> gyro, glm::vec3 pos, float impact) {
    // SPAWN: the match start creates the arrival effect itself.
    if (Gone(gyro) || (type != PARTICLE_TYPE::CLASH && type != PARTICLE_TYPE::DEATH)) co_return;
    const bool clash = type == PARTICLE_TYPE::CLASH;
    const std::string path = GYRO_VFX_PREFAB_PATH + (clash ? gyro->clashVfxId : std::string("VFX_DEATH"));
    std::shared_ptr<eng::ResourceRequest> request;
    co_await GUtil::LoadTemplate(path, &request);
    auto t = GUtil::TemplateOf(request);
    if (!t) {
        Tarvo::LogWarning("no effect template at " + path);
        co_return;
    }
    if (clash) {
        eng::GameObject* fx = eng::Resources::Instantiate(*t, pos, glm::quat(1, 0, 0, 0));
        // Clash effects grow with the gyro and with how hard the clash was.
        if (fx && fx->transform().childCount() > 0 && !Gone(gyro))
            fx->transform().SetLocalScale(gyro->transform().localScale() * (0.5f + std::clamp(impact, 0.0f, 1.0f)));
    } else {
        eng::GameObject* fx = eng::Resources::Instantiate(*t);
        // The knocked-out gyro keeps its position while inactive.
        if (fx && !Gone(gyro)) fx->transform().SetPosition(gyro->transform().position());
    }
}

void GameManager::Vibrate(bool isButton) {
    if (!IsVibrateOn()) return;
    VibrateController* vc = vibrationController.Get();
    if (!vc) return;
    if (isButton)
        vc->Vib(30);
    else
        vc->DoVibrate(100);
}
