#pragma once
// One achievement row: a lifetime goal with its progress, its reward and the claim button.
#include <cstdint>
#include <string>

#include "game/data/B_Rewards.h"
#include "game/progression/RewardRowView.h"

class AchievementUI;

class ListAchievement : public RewardRowView {
public:
    B_Achievement bAchievement;
    B_Achievement::TYPE type = B_Achievement::TYPE::NONE;
    std::string id;
    std::string name;
    int32_t value = 0;
    std::string reward;
    bool canClaim = false;
    bool claimed = false;
    std::string rewardId;
    int32_t rewardQuantity = 0;
    bool isCrystal = false;

    void Start() override;  // wires the claim button

    void SetData(const B_Achievement& achievement, bool isCanClaim, bool isClaimed, int complete);
    void SetStatusCanClaim();
    void SetStatusClaimed();
    void Claim();

private:
    std::string readReward_;  // the reward text last read (its warning is given once)
    AchievementUI* Tab() const;
};
