#pragma once
// One daily quest row: the quest's name, its progress against the target, its reward, and the
// claim button (in progress, claimable at the top of the list, claimed at the bottom).
#include <cstdint>
#include <string>

#include "game/data/B_Rewards.h"
#include "game/progression/RewardRowView.h"

class DailyQuestUI;

class ListDailyQuest : public RewardRowView {
public:
    B_DailyQuest bQuest;
    int32_t day = 1;
    B_DailyQuest::TYPE type = B_DailyQuest::TYPE::NONE;
    std::string id;
    std::string name;
    int32_t value = 0;
    std::string reward;
    bool canClaim = false;
    bool claimed = false;
    std::string rewardId;
    int32_t rewardQuantity = 0;
    bool isGem = false;

    void Start() override;  // wires the claim button

    void SetData(const B_DailyQuest& quest, bool isCanClaim, bool isClaimed, int complete);
    void SetStatusCanClaim();
    void SetStatusClaimed();
    void Claim();

private:
    std::string readReward_;  // the reward text last read (its warning is given once)
    DailyQuestUI* Tab() const;
};
