/*
 * Takes one row from its goal data to its payment. SetGoal stores the goal, reads the reward text
 * and ends in SetStatusCanClaim, which leaves the row locked or passes it on to SetStatusClaimed
 * for the claimed look or the announcement. Claim relies on the flags and quantity left by that
 * pass and hands them to the kind's Pay.
 */
#include "game/progression/ClaimableRow.h"

#include <optional>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/battle/AudioManager.h"
#include "game/core/GameManagerCalls.h"
#include "game/progression/RewardText.h"
#include "game/ui/UIButtons.h"
#include "game/ui/UIManager.h"

void ClaimableRow::Start() {
    UIButtons::Wire(button, this, &ClaimableRow::Claim);
}

void ClaimableRow::SetGoal(const std::string& goalId, const std::string& goalName, int32_t target,
                           const std::string& goalReward, bool isCanClaim, bool isClaimed, int complete) {
    id = goalId;
    name = goalName;
    value = target;
    reward = goalReward;
    isCrystal = false;
    canClaim = isCanClaim;
    claimed = isClaimed;
    if (labelName) labelName->text = name;

    // True only when the text differs from the last one read, so repeated refreshes of the same
    // reward do not ask for the warning again.
    const bool firstRead = reward != readReward_;
    readReward_ = reward;
    if (std::optional<RewardText::Reward> r = RewardText::Read(reward, std::string(kind_.what) + " " + id, firstRead)) {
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

void ClaimableRow::SetStatusCanClaim() {
    SetButtonEnabled(false);
    if (!canClaim) {
        SetLook(Look::Locked);
        return;
    }
    SetButtonEnabled(true);
    SetLook(Look::CanClaim);
    // The last move decides the place: a claimed row goes to the bottom inside SetStatusClaimed,
    // and with movesToTopLast it is then brought back to the top.
    if (kind_.movesToTopLast) {
        SetStatusClaimed();
        MoveToTop();
    } else {
        MoveToTop();
        SetStatusClaimed();
    }
}

void ClaimableRow::SetStatusClaimed() {
    if (claimed) {
        SetLook(Look::Claimed);
        SetButtonEnabled(false);
        ShowClaimedIcon(true);
        MoveToBottom();
        return;
    }
    // Only an unclaimed row gets this far. canClaim is not tested here, so the caller must have
    // checked it before the row is announced.
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->RewardNotif(id, true, static_cast<int>(kind_.notification));
    if (ui->uiRewards) ui->uiRewards->ShowNotif(kind_.tab, true);
}

void ClaimableRow::Claim() {
    if (claimed || !canClaim) return;
    UIButtons::Feedback();
    // Copies: the unlock refreshes every row, this one included.
    const std::string claimId = id, claimName = name;
    Pay(claimId, claimName, rewardQuantity);
}
