/*
 * Links the banner to the screen manager in Awake and unlinks it in OnDestroy. In between, a show
 * request keeps the id, places the slot for the current screen, turns on one of the two faces and
 * switches the object off again after the wait.
 */
#include "game/progression/InGameNotification.h"

#include "engine/ui/RectTransform.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/ui/UIManager.h"

void InGameNotification::Awake() {
    UIManager* ui = eng::FindObjectOfType<UIManager>(true);
    if (!ui) return;
    ui->uiInGameNotificationUI = this;
    // The callback captures this, so it must not outlive the banner; OnDestroy clears it. A state
    // other than ACHIEVEMENT shows the daily quest face.
    ui->progression.showNotification = [this](const std::string& id, int state) {
        ShowNotification(id, state == static_cast<int>(STATE::ACHIEVEMENT) ? STATE::ACHIEVEMENT : STATE::DAILY_QUEST);
    };
}

void InGameNotification::OnDestroy() {
    UIManager* ui = eng::FindObjectOfType<UIManager>(true);
    // If another banner has registered itself since, its links are left alone.
    if (!ui || ui->uiInGameNotificationUI != this) return;
    ui->uiInGameNotificationUI = nullptr;
    ui->progression.showNotification = nullptr;
}

void InGameNotification::ShowNotification(const std::string& id, STATE state) {
    lastId = id;
    // The sequence starts on the screen manager, because the banner's own object is inactive
    // between shows.
    if (UIManager* ui = UIManager::Instance()) ui->StartSequence(_ShowNotification(state));
}

void InGameNotification::PlaceForScreen() {
    if (!slot) return;
    UIManager* ui = UIManager::Instance();
    const auto state = ui ? ui->currentState : UIManager::MENU_STATE::NONE;
    const bool bottom = state == UIManager::MENU_STATE::GAMEPLAY || state == UIManager::MENU_STATE::MATCHMAKING;
    // The same y serves anchor and pivot: 1 hangs the slot from the top edge with a negative
    // offset, 0 stands it on the bottom edge with a positive one.
    const float y = bottom ? 0.0f : 1.0f;
    slot->SetAnchors({0.0f, y}, {1.0f, y}).SetPivot({0.5f, y});
    // The rewards screen's header holds its tabs too.
    const float top = state == UIManager::MENU_STATE::REWARD ? kBelowTabs : kBelowHeader;
    slot->SetSize({0.0f, 0.0f}).SetPosition({0.0f, bottom ? kAboveBottom : -top});
}

eng::Sequence InGameNotification::_ShowNotification(STATE state) {
    eng::Ref<InGameNotification> self(this);
    PlaceForScreen();
    gameObject()->SetActive(true);
    if (anim) anim->Play("NotifShow");
    const bool achievement = state == STATE::ACHIEVEMENT;
    if (notifAchievement) notifAchievement->SetActive(achievement);
    if (notifDailyQuest) notifDailyQuest->SetActive(!achievement);
    transform().SetAsLastSibling();
    co_await eng::WaitSeconds{3.0};
    // The banner may have been destroyed during the wait; self is then empty and no member may be
    // touched.
    if (!self) co_return;
    gameObject()->SetActive(false);
}
