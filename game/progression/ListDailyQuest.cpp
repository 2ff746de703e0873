/*
 * Fills a daily quest row from its table data and pays its reward. The ClaimableRow base gets the
 * row's settings from the constructor and its goal from SetData; Pay overrides the base's hook,
 * handing the reward to the daily quest tab and counting the claim in the profile.
 */
#include "game/progression/ListDailyQuest.h"

#include "engine/core/GameObject.h"
#include "game/core/Saturating.h"
#include "game/data/ProfileProperties.h"
#include "game/progression/DailyQuestUI.h"
#include "game/services/SDKController.h"

namespace {
// A claimable quest goes to the top of the list before its claimed check.
constexpr bool kMovesToTopLast = false;
}  // namespace

ListDailyQuest::ListDailyQuest()
    : ClaimableRow({"daily quest", InGameNotification::STATE::DAILY_QUEST, UIReward::RewardsMenuTab::DAILY_QUEST,
                    kMovesToTopLast}) {}

DailyQuestUI* ListDailyQuest::Tab() const { return gameObject()->GetComponentInParent<DailyQuestUI>(); }

void ListDailyQuest::SetData(const B_DailyQuest& quest, bool isCanClaim, bool isClaimed, int complete) {
    bQuest = quest;
    day = quest.date;
    type = quest.type;
    SetGoal(quest.id, quest.name, quest.value, quest.reward, isCanClaim, isClaimed, complete);
}

void ListDailyQuest::Pay(const std::string& claimId, const std::string& claimName, int32_t quantity) {
    if (DailyQuestUI* tab = Tab()) tab->UnlockDailyQuest(claimId, isCrystal, quantity);
    // Counts claimed quests, not finished ones: it grows by one per payment, through SatAdd
    // because a plain + could overflow the counter.
    if (ProfileProperties* gm = ProfileProperties::Instance())
        gm->SetCompleteDailyMissionCount(SatAdd(gm->CompleteDailyMissionCount(), 1));
    SDKController::SendAnalyticEvent("Claim Mission", "Mission", claimName + " Get " + std::to_string(quantity));
}
