#pragma once
// The achievement tab of the rewards screen: lifetime goals read from the profile's counters,
// each claimed once for good (the claim is the achievement's id in the profile).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiFwd.h"
#include "game/data/B_Rewards.h"

class ListAchievement;

class AchievementUI : public eng::Component {
public:
    std::vector<B_Achievement> achievements;  // the table of the last refresh
    std::vector<eng::Ref<ListAchievement>> achievementList;
    std::shared_ptr<const eng::Template> templateAchievementList;  // settings
    eng::Transform* parentList = nullptr;
    std::vector<bool> isCanClaim, isClaimed;

    void RefreshAchievement(const std::vector<B_Achievement>& achiev);
    static int32_t GetComparasionData(B_Achievement::TYPE type);
    void UnlockAchievement(const std::string& newAchievement, bool isGem, int quantity);
};
