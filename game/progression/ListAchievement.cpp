#include "game/progression/ListAchievement.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/battle/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/progression/AchievementUI.h"
#include "game/progression/InGameNotification.h"
#include "game/progression/RewardText.h"
#include "game/progression/UIReward.h"
#include "game/services/SDKController.h"
#include "game/ui/UIManager.h"

void ListAchievement::Start() {
    if (button) button->onClick.AddListener([this] { Claim(); });
}

AchievementUI* ListAchievement::Tab() const { return gameObject()->GetComponentInParent<AchievementUI>(); }

void ListAchievement::SetData(const B_Achievement& achievement, bool isCanClaim, bool isClaimed, int complete) {
    bAchievement = achievement;
    type = achievement.type;
    id = achievement.id;
    name = achievement.name;
    value = achievement.value;
    reward = achievement.reward;
    isCrystal = false;
    canClaim = isCanClaim;
    claimed = isClaimed;
    if (labelName) labelName->text = name;

    const bool firstRead = reward != readReward_;
    readReward_ = reward;
    if (std::optional<RewardText::Reward> r = RewardText::Read(reward, "achievement " + id, firstRead)) {
        rewardId = r->key;
        isCrystal = r->key == "CRYSTAL";
        rewardQuantity = r->quantity;
        if (labelRewardQuantity) labelRewardQuantity->text = RewardText::QuantityLabel(rewardQuantity);
    }

    if (iconItem) iconItem->sprite = isCrystal ? gemIcon : coinIcon;
    ShowClaimedIcon(false);
    SetProgress(complete, value);
    SetStatusCanClaim();
}

void ListAchievement::SetStatusCanClaim() {
    SetButtonEnabled(false);
    if (!canClaim) {
        SetLook(Look::Locked);
        return;
    }
    SetButtonEnabled(true);
    SetLook(Look::CanClaim);
    SetStatusClaimed();
    MoveToTop();
}

void ListAchievement::SetStatusClaimed() {
    if (claimed) {
        SetLook(Look::Claimed);
        SetButtonEnabled(false);
        ShowClaimedIcon(true);
        MoveToBottom();
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->RewardNotif(id, true, static_cast<int>(InGameNotification::STATE::ACHIEVEMENT));
    if (ui->uiRewards) ui->uiRewards->ShowNotif(UIReward::RewardsMenuTab::ACHIEVEMENT, true);
}

void ListAchievement::Claim() {
    if (claimed || !canClaim) return;
    if (GameManager* gm = GameManager::Instance()) gm->Vibrate(true);
    if (AudioManager* audio = AudioManager::Instance()) audio->PLaySfx(AudioManager::SFX_CLIP::BUTTON_YES);
    const std::string achievementId = id, achievementName = name;
    const int32_t quantity = rewardQuantity;
    if (AchievementUI* tab = Tab()) tab->UnlockAchievement(achievementId, isCrystal, quantity);
    SDKController::SendAnalyticEvent("Claim Achievement", "Achievement",
                                     achievementName + " Get " + std::to_string(quantity));
}
