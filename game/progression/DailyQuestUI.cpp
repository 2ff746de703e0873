/*
 * Shows the quests dated today and records their claims under keys that carry the date. A refresh
 * filters the table into quest, fits the pool of rows to it, and gives each row its progress from
 * the profile's daily counters and its claimed state. A claim stores its key, refreshes the tab
 * and then pays.
 */
#include "game/progression/DailyQuestUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/data/ProfileProperties.h"
#include "game/data/DatabaseManager.h"
#include "game/progression/ListDailyQuest.h"
#include "game/progression/LocalDay.h"
#include "game/progression/ClaimTabs.h"
#include "game/progression/UIReward.h"

// Storing and looking up a claim must both use this key. When the date part changes, older claims
// stop matching and the same quest can be claimed again.
std::string DailyQuestUI::ClaimKey(const std::string& questId) { return questId + LocalDay::ClaimDate(); }

// Reads the daily counters, not the lifetime ones. No profile or no type gives 0.
int32_t DailyQuestUI::GetComparasionData(B_DailyQuest::TYPE type) {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return 0;
    switch (type) {
        case B_DailyQuest::TYPE::KILL: return gm->DailyKill();
        case B_DailyQuest::TYPE::WIN: return gm->DailyWin();
        case B_DailyQuest::TYPE::USE_MAX_SPIN_POWER: return gm->DailyUseMaxSpinPower();
        case B_DailyQuest::TYPE::COLLECT_XP: return gm->DailyCollectXp();
        case B_DailyQuest::TYPE::BATTLE_TIME: return gm->DailyBattleTime();
        case B_DailyQuest::TYPE::COLLECT_BIT: return gm->DailyCollectBit();
        case B_DailyQuest::TYPE::NONE:
        default: return 0;
    }
}

void DailyQuestUI::RefreshDailyQuest(const std::vector<B_DailyQuest>& quests) {
    if (UIReward* screen = ClaimTabs::RewardScreen()) screen->ShowNotif(UIReward::RewardsMenuTab::DAILY_QUEST, false);
    // An empty table leaves the rows as they are; only the tab's notification has been put out.
    if (quests.empty()) return;
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return;

    // On day 14 only the rows with date 14 are kept, in table order.
    const int today = LocalDay::Today().day;
    quest.clear();
    for (const B_DailyQuest& row : quests)
        if (row.date == today) quest.push_back(row);

    // One row per quest of today: rows are added for a day with more quests than any before,
    // and the spare ones hidden on a day with fewer.
    const size_t count = quest.size();
    // The pool only grows, so rows made for a busy day are kept and reused.
    if (dailyQuestList.size() < count) dailyQuestList.resize(count);
    isCanClaim.assign(count, false);
    isClaimed.assign(count, false);
    ClaimTabs::MakeRows(dailyQuestList, templateDailyQuestList, parentList);

    const std::vector<std::string>& claims = gm->UnlockedDailyQuests();
    for (size_t i = 0; i < dailyQuestList.size(); ++i) {
        ListDailyQuest* row = dailyQuestList[i].Get();
        if (!row) continue;
        row->gameObject()->SetActive(i < count);
        // The flags and quest hold only count entries, so a spare row must not go further: with 3
        // quests and 5 rows, rows 3 and 4 are hidden and skipped.
        if (i >= count) continue;
        const int complete = GetComparasionData(quest[i].type);
        isCanClaim[i] = complete >= quest[i].value;
        isClaimed[i] = std::find(claims.begin(), claims.end(), ClaimKey(quest[i].id)) != claims.end();
        row->SetData(quest[i], isCanClaim[i], isClaimed[i], complete);
    }
}

void DailyQuestUI::UnlockDailyQuest(const std::string& newDailyQuest, bool isGem, int quantity) {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return;
    std::vector<std::string> claims = gm->UnlockedDailyQuests();
    claims.push_back(ClaimKey(newDailyQuest));
    // Stored before the refresh, so that the refresh already finds the key and shows the quest as
    // claimed. The payment does not depend on the database being there.
    gm->SetUnlockedDailyQuests(claims);
    if (DatabaseManager* db = DatabaseManager::Instance()) RefreshDailyQuest(db->dailyQuests.c);
    ClaimTabs::Pay(*gm, isGem, quantity);
}
