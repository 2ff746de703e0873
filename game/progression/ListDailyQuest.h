#pragma once
// One daily quest row: the quest's name, its progress against the target, its reward, and the
// claim button (in progress, claimable at the top of the list, claimed at the bottom).
#include "game/data/B_Rewards.h"
#include "game/progression/ClaimableRow.h"

class DailyQuestUI;

class ListDailyQuest : public ClaimableRow {
public:
    B_DailyQuest bQuest;
    int32_t day = 1;
    B_DailyQuest::TYPE type = B_DailyQuest::TYPE::NONE;

    ListDailyQuest();
    void SetData(const B_DailyQuest& quest, bool isCanClaim, bool isClaimed, int complete);

private:
    void Pay(const std::string& claimId, const std::string& claimName, int32_t quantity) override;
    DailyQuestUI* Tab() const;
};
