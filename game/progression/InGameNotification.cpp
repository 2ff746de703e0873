#include "game/progression/InGameNotification.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/ui/UIManager.h"

void InGameNotification::Awake() {
    UIManager* ui = eng::FindObjectOfType<UIManager>(true);
    if (!ui) return;
    ui->uiInGameNotificationUI = this;
    ui->progression.showNotification = [this](const std::string& id, int state) {
        ShowNotification(id, state == static_cast<int>(STATE::ACHIEVEMENT) ? STATE::ACHIEVEMENT : STATE::DAILY_QUEST);
    };
}

void InGameNotification::OnDestroy() {
    UIManager* ui = eng::FindObjectOfType<UIManager>(true);
    if (!ui || ui->uiInGameNotificationUI != this) return;
    ui->uiInGameNotificationUI = nullptr;
    ui->progression.showNotification = nullptr;
}

void InGameNotification::ShowNotification(const std::string& id, STATE state) {
    lastId = id;
    if (UIManager* ui = UIManager::Instance()) ui->StartSequence(_ShowNotification(state));
}

eng::Sequence InGameNotification::_ShowNotification(STATE state) {
    eng::Ref<InGameNotification> self(this);
    gameObject()->SetActive(true);
    if (anim) anim->Play("NotifShow");
    const bool achievement = state == STATE::ACHIEVEMENT;
    if (notifAchievement) notifAchievement->SetActive(achievement);
    if (notifDailyQuest) notifDailyQuest->SetActive(!achievement);
    transform().SetAsLastSibling();
    co_await eng::WaitSeconds{3.0};
    if (!self) co_return;
    gameObject()->SetActive(false);
}
