#pragma once
// The banner that announces a newly claimable daily quest or achievement over whatever screen
// is up, for three seconds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

class InGameNotification : public eng::Component {
public:
    enum class STATE { DAILY_QUEST = 0, ACHIEVEMENT = 1 };

    eng::GameObject* notifDailyQuest = nullptr;  // settings: the banner's two faces
    eng::GameObject* notifAchievement = nullptr;
    eng::Animator* anim = nullptr;  // "NotifShow"
    std::string lastId;

    void Awake() override;  // links the screen manager to the banner
    void OnDestroy() override;

    void ShowNotification(const std::string& id, STATE state);

private:
    eng::Sequence _ShowNotification(STATE state);
};
