/*
 * Fills an achievement row from its table data and pays its reward. The constructor configures the
 * shared ClaimableRow base, SetData hands it the goal, and Pay overrides its hook to pass the
 * reward to the achievement tab and report the claim.
 */
#include "game/progression/ListAchievement.h"

#include "engine/core/GameObject.h"
#include "game/progression/AchievementUI.h"
#include "game/services/SDKController.h"

namespace {
// A claimable achievement goes to the top of the list after its claimed check.
constexpr bool kMovesToTopLast = true;
}  // namespace

ListAchievement::ListAchievement()
    : ClaimableRow({"achievement", InGameNotification::STATE::ACHIEVEMENT, UIReward::RewardsMenuTab::ACHIEVEMENT,
                    kMovesToTopLast}) {}

// Looked up through the parents on each call, so the row stores no pointer to its tab; null when
// it stands outside one.
AchievementUI* ListAchievement::Tab() const { return gameObject()->GetComponentInParent<AchievementUI>(); }

void ListAchievement::SetData(const B_Achievement& achievement, bool isCanClaim, bool isClaimed, int complete) {
    bAchievement = achievement;
    type = achievement.type;
    SetGoal(achievement.id, achievement.name, achievement.value, achievement.reward, isCanClaim, isClaimed, complete);
}

void ListAchievement::Pay(const std::string& claimId, const std::string& claimName, int32_t quantity) {
    if (AchievementUI* tab = Tab()) tab->UnlockAchievement(claimId, isCrystal, quantity);
    SDKController::SendAnalyticEvent("Claim Achievement", "Achievement",
                                     claimName + " Get " + std::to_string(quantity));
}
