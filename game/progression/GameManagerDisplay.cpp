// The display gyro: the model standing on the home stage, the selected gyro while the shop is
// open and the equipped one otherwise. One instance per gyro id, made on first use and kept.
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/core/GUtil.h"
#include "game/core/GameManager.h"

void GameManager::ChangeDisplayGyro(std::string id) { StartSequence(_ChangeDisplayGyro(std::move(id))); }

eng::Sequence GameManager::_ChangeDisplayGyro(std::string id) {
    const uint64_t request = ++displayGyroRequest;
    auto hideAll = [this] {
        for (auto& [gyroId, instance] : allDisplayedGyro)
            if (instance) instance->SetActive(false);
    };
    hideAll();
    auto existing = allDisplayedGyro.find(id);
    if (existing != allDisplayedGyro.end() && existing->second) {
        existing->second->SetActive(true);
        co_return;
    }

    if (displayGyroLoading.count(id)) {
        // Another request is loading this gyro: share its instance rather than make a second.
        auto loaded = [this, id] { return displayGyroLoading.count(id) == 0; };
        co_await eng::WaitUntil(loaded);
    } else {
        displayGyroLoading[id] = true;
        std::shared_ptr<eng::ResourceRequest> loading;
        co_await GUtil::LoadTemplate(GYRO_PREFAB_PATH + id, &loading);
        displayGyroLoading.erase(id);
        std::shared_ptr<const eng::Template> gyroTemplate = GUtil::TemplateOf(loading);
        eng::GameObject* instance = nullptr;
        if (gyroTemplate) {
            const glm::vec3 at = spawner ? spawner->position() : glm::vec3(0.0f);
            instance = eng::Resources::Instantiate(*gyroTemplate, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parentDisplayGyro);
        }
        if (instance) {
            instance->transform().SetLocalPosition(glm::vec3(0.0f));
            instance->SetActive(false);
            if (!allDisplayedGyro[id]) allDisplayedGyro[id] = instance;
        }
    }

    // A later request has taken the stage meanwhile: this one only keeps its instance.
    if (request != displayGyroRequest) co_return;
    hideAll();
    auto shown = allDisplayedGyro.find(id);
    if (shown != allDisplayedGyro.end() && shown->second) shown->second->SetActive(true);
}
