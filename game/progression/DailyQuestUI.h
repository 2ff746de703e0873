#pragma once
// The daily quest tab of the rewards screen: today's quests (the rows of the table whose date
// is today's day of the month), their progress read from the profile's daily counters, and the
// claims of today, each kept as the quest id followed by the local date.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiFwd.h"
#include "game/data/B_Rewards.h"

class ListDailyQuest;

class DailyQuestUI : public eng::Component {
public:
    std::vector<B_DailyQuest> quest;  // today's rows, in table order
    std::vector<eng::Ref<ListDailyQuest>> dailyQuestList;
    std::shared_ptr<const eng::Template> templateDailyQuestList;  // settings
    eng::Transform* parentList = nullptr;
    std::vector<bool> isCanClaim, isClaimed;

    void RefreshDailyQuest(const std::vector<B_DailyQuest>& quests);
    static int32_t GetComparasionData(B_DailyQuest::TYPE type);
    void UnlockDailyQuest(const std::string& newDailyQuest, bool isGem, int quantity);

    // The claim key of a quest for today: "DQ01A" + "532024".
    static std::string ClaimKey(const std::string& questId);
};
