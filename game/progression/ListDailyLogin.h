#pragma once
// One day of the seven-day login calendar: its reward (Bit, Crystal or a mystery gyro), and its
// look: locked, reachable today, or claimed in this cycle. Days are claimed by the calendar's
// refresh as soon as they are reachable.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/ui/UiFwd.h"
#include "game/core/GameManagerTypes.h"
#include "game/data/B_Rewards.h"

class DailyLoginUI;

class ListDailyLogin : public eng::Component {
public:
    int32_t day = 1;
    std::string id;
    std::string name;
    std::string reward;
    std::string rewardId;
    int32_t rewardQuantity = 0;
    bool canClaim = false;
    bool claimed = false;
    B_DailyLogin bDailyLogin;
    eng::UiImage* rewardsIcon = nullptr;  // settings of the calendar
    eng::UiText* labelValue = nullptr;
    eng::UiImage* buttonImage = nullptr;
    eng::UiButton* buttonsClaim = nullptr;
    eng::GameObject* claimedIcon = nullptr;
    eng::SpritePtr coinIcon, gemIcon, randomGyroIcon;
    std::string gyroID;
    GameManagerTypes::REWARD_TYPE type = static_cast<GameManagerTypes::REWARD_TYPE>(0);  // none until a reward is read

    void Start() override;  // wires the claim button

    void SetData(const B_DailyLogin& dailyLogin, bool canClaim, bool claimed);
    void SetStatusCanClaim();
    void SetStatusClaimed(int day);
    void Claim();

private:
    std::string readReward_;  // the reward text last read (its warning is given once)
    DailyLoginUI* Calendar() const;
};
