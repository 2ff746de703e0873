#pragma once
// A row of the rewards screen that is claimed once its goal is reached: an achievement or a daily
// quest. It reads its reward, shows its progress, and moves through the three looks (in progress,
// claimable, claimed); what a claim pays is the kind's own.
#include <cstdint>
#include <string>

#include "game/progression/InGameNotification.h"
#include "game/progression/RewardRowView.h"
#include "game/progression/UIReward.h"

class ClaimableRow : public RewardRowView {
public:
    std::string id;
    std::string name;
    int32_t value = 0;  // the goal's target count
    std::string reward;
    bool canClaim = false;
    bool claimed = false;
    std::string rewardId;
    int32_t rewardQuantity = 0;
    bool isCrystal = false;

    void Start() override;  // wires the claim button

    void SetStatusCanClaim();
    void SetStatusClaimed();
    void Claim();

protected:
    // What tells the kinds apart.
    struct Kind {
        const char* what;                          // "achievement", in the reward text's warnings
        InGameNotification::STATE notification;  // the banner announcing a claimable row
        UIReward::RewardsMenuTab tab;              // the tab whose dot it lights
        bool movesToTopLast;  // a claimable row goes to the top after (not before) its claimed check
    };
    explicit ClaimableRow(const Kind& kind) : kind_(kind) {}

    // The shared part of SetData: the row's goal, its reward and its look.
    void SetGoal(const std::string& goalId, const std::string& goalName, int32_t target, const std::string& goalReward,
                 bool isCanClaim, bool isClaimed, int complete);
    // Pays the claim (the tab's unlock and what else the kind counts); the row's fields are
    // copies made before the call, as the unlock refreshes every row.
    virtual void Pay(const std::string& claimId, const std::string& claimName, int32_t quantity) = 0;

private:
    Kind kind_;
    std::string readReward_;  // the reward text last read (its warning is given once)
};
