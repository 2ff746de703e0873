#pragma once
// One achievement row: a lifetime goal with its progress, its reward and the claim button.
#include "game/data/B_Rewards.h"
#include "game/progression/ClaimableRow.h"

class AchievementUI;

class ListAchievement : public ClaimableRow {
public:
    B_Achievement bAchievement;
    B_Achievement::TYPE type = B_Achievement::TYPE::NONE;

    ListAchievement();
    void SetData(const B_Achievement& achievement, bool isCanClaim, bool isClaimed, int complete);

private:
    void Pay(const std::string& claimId, const std::string& claimName, int32_t quantity) override;
    AchievementUI* Tab() const;
};
