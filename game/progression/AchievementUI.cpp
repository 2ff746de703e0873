/*
 * Shows lifetime goals as rows and records their claims in the profile. A refresh compares each
 * goal's target with the profile counter for its type, looks the goal's id up among the stored
 * claims, and passes both results to the row. A claim goes the other way: the id is stored, the
 * tab is refreshed from the database table, and the payment follows.
 */
#include "game/progression/AchievementUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/data/ProfileProperties.h"
#include "game/data/DatabaseManager.h"
#include "game/progression/ListAchievement.h"
#include "game/progression/ClaimTabs.h"
#include "game/progression/UIReward.h"

// Gives 0 when there is no profile or the type has no counter, so such a goal with a positive
// target stays unreached.
int32_t AchievementUI::GetComparasionData(B_Achievement::TYPE type) {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return 0;
    switch (type) {
        case B_Achievement::TYPE::LOGIN: return gm->LoginCount();
        case B_Achievement::TYPE::LEVEL: return gm->LevelPlayer();
        case B_Achievement::TYPE::KILL: return gm->KillCount();
        case B_Achievement::TYPE::COLLECT_GYRO: return static_cast<int32_t>(gm->GyroColledted().size());
        case B_Achievement::TYPE::UPGRADE_GYRO: return gm->UpgradeGyroCount();
        case B_Achievement::TYPE::USE_MAX_SPIN_POWER: return gm->UseMaxSpinPowerCount();
        case B_Achievement::TYPE::COMPLETE_DAILY_MISSION: return gm->CompleteDailyMissionCount();
        case B_Achievement::TYPE::NONE:
        default: return 0;
    }
}

void AchievementUI::RefreshAchievement(const std::vector<B_Achievement>& achiev) {
    // Put out before the rows are filled, because a ClaimableRow that can be claimed and is not
    // yet claimed lights it again.
    if (UIReward* screen = ClaimTabs::RewardScreen()) screen->ShowNotif(UIReward::RewardsMenuTab::ACHIEVEMENT, false);
    achievements = achiev;
    if (achievements.empty()) return;
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return;

    // Rows and flags are sized once, by the first table that is not empty, and keep that size
    // afterwards.
    if (achievementList.empty()) {
        achievementList.resize(achievements.size());
        isCanClaim.assign(achievements.size(), false);
        isClaimed.assign(achievements.size(), false);
    }
    ClaimTabs::MakeRows(achievementList, templateAchievementList, parentList);

    // The rows were made for the first table; a later one is shown as far as both reach.
    const size_t count = std::min(achievements.size(), achievementList.size());
    const std::vector<std::string>& claims = gm->UnlockedAchievements();
    for (size_t i = 0; i < count; ++i) {
        ListAchievement* row = achievementList[i].Get();
        if (!row) continue;
        const B_Achievement& a = achievements[i];
        const int complete = GetComparasionData(a.type);
        // Reaching the target exactly is enough: with a target of 10, a count of 9 is not
        // claimable and 10 is.
        isCanClaim[i] = complete >= a.value;
        isClaimed[i] = std::find(claims.begin(), claims.end(), a.id) != claims.end();
        row->SetData(a, isCanClaim[i], isClaimed[i], complete);
    }
    // A second pass, once the rows are filled, moves claimed rows to the end one by one, so they
    // keep their table order: if 0 and 2 are claimed, the list ends with 0, 2.
    for (size_t i = 0; i < count; ++i)
        if (isClaimed[i] && achievementList[i]) achievementList[i]->transform().SetAsLastSibling();
}

void AchievementUI::UnlockAchievement(const std::string& newAchievement, bool isGem, int quantity) {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return;
    // The list is edited as a copy and stored before the refresh, which would otherwise still find
    // the goal unclaimed. The id is appended without a search, so the caller must have ruled out a
    // repeat.
    std::vector<std::string> claims = gm->UnlockedAchievements();
    claims.push_back(newAchievement);
    gm->SetUnlockedAchievements(claims);
    if (DatabaseManager* db = DatabaseManager::Instance()) RefreshAchievement(db->achievements.c);
    ClaimTabs::Pay(*gm, isGem, quantity);
}
