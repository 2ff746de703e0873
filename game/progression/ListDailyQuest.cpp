#include "game/progression/ListDailyQuest.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/battle/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/progression/DailyQuestUI.h"
#include "game/progression/InGameNotification.h"
#include "game/progression/RewardText.h"
#include "game/progression/UIReward.h"
#include "game/services/SDKController.h"
#include "game/ui/UIManager.h"
#include "game/core/Saturating.h"

void ListDailyQuest::Start() {
    if (button) button->onClick.AddListener([this] { Claim(); });
}

DailyQuestUI* ListDailyQuest::Tab() const { return gameObject()->GetComponentInParent<DailyQuestUI>(); }

void ListDailyQuest::SetData(const B_DailyQuest& quest, bool isCanClaim, bool isClaimed, int complete) {
    bQuest = quest;
    day = quest.date;
    type = quest.type;
    id = quest.id;
    name = quest.name;
    value = quest.value;
    reward = quest.reward;
    isGem = false;
    canClaim = isCanClaim;
    claimed = isClaimed;
    if (labelName) labelName->text = name;

    const bool firstRead = reward != readReward_;
    readReward_ = reward;
    if (std::optional<RewardText::Reward> r = RewardText::Read(reward, "daily quest " + id, firstRead)) {
        rewardId = r->key;
        isGem = r->key == "CRYSTAL";
        rewardQuantity = r->quantity;
        if (labelRewardQuantity) labelRewardQuantity->text = RewardText::QuantityLabel(rewardQuantity);
    }

    if (iconItem) iconItem->sprite = isGem ? gemIcon : coinIcon;
    ShowClaimedIcon(false);
    SetProgress(complete, value);
    SetStatusCanClaim();
}

void ListDailyQuest::SetStatusCanClaim() {
    SetButtonEnabled(false);
    if (!canClaim) {
        SetLook(Look::Locked);
        return;
    }
    SetButtonEnabled(true);
    SetLook(Look::CanClaim);
    MoveToTop();
    SetStatusClaimed();
}

void ListDailyQuest::SetStatusClaimed() {
    if (claimed) {
        SetLook(Look::Claimed);
        SetButtonEnabled(false);
        MoveToBottom();
        ShowClaimedIcon(true);
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->RewardNotif(id, true, static_cast<int>(InGameNotification::STATE::DAILY_QUEST));
    if (ui->uiRewards) ui->uiRewards->ShowNotif(UIReward::RewardsMenuTab::DAILY_QUEST, true);
}

void ListDailyQuest::Claim() {
    if (claimed || !canClaim) return;
    GameManager* gm = GameManager::Instance();
    if (gm) gm->Vibrate(true);
    if (AudioManager* audio = AudioManager::Instance()) audio->PLaySfx(AudioManager::SFX_CLIP::BUTTON_YES);
    // Copies: the unlock refreshes every row, this one included.
    const std::string questId = id, questName = name;
    const int32_t quantity = rewardQuantity;
    if (DailyQuestUI* tab = Tab()) tab->UnlockDailyQuest(questId, isGem, quantity);
    if (gm) gm->SetCompleteDailyMissionCount(SatAdd(gm->CompleteDailyMissionCount(), 1));
    SDKController::SendAnalyticEvent("Claim Mission", "Mission", questName + " Get " + std::to_string(quantity));
}
