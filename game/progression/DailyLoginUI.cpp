/*
 * Runs the login calendar from the stored date, day and claim ids. A refresh notices a new day,
 * resets the quests once, works out which days are open and lets each row try its claim.
 * UnlockDailyLogin stores the claim, refreshes the calendar again from inside that first refresh
 * when a row's claim led there, and then pays. State shared by the nested calls, such as canClaim
 * and questsResetFor_, keeps them from repeating the work, so the order in which it is set
 * matters.
 */
#include "game/progression/DailyLoginUI.h"

#include <algorithm>
#include <unordered_set>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/core/Tarvo.h"
#include "game/data/ProfileProperties.h"
#include "game/data/DatabaseManager.h"
#include "game/progression/ListDailyLogin.h"
#include "game/progression/UIGyroMenu.h"
#include "game/progression/UIReward.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIHomePopups.h"
#include "game/ui/UIManager.h"
#include "game/core/Saturating.h"

namespace {

UIHomeMenu* HomeScreen() { return UIManager::ScreenOf<&UIManager::uiHome>(); }

}  // namespace

void DailyLoginUI::Start() {
    DatabaseManager* db = DatabaseManager::Instance();
    // Without a database the lookup key itself serves as the caption.
    const std::string caption = db ? db->uis.GetContentByName("lbl_day") : std::string("lbl_day");
    for (size_t i = 0; i < labelDay.size(); ++i)
        if (labelDay[i]) labelDay[i]->text = caption + " " + std::to_string(i + 1);
}

void DailyLoginUI::RefreshDailyLogin(std::vector<B_DailyLogin> dailyLogin, bool /*check*/, bool resetCountDownDay) {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return;
    // Lets SetNextReward choose again. Without it, a choice already made stays on the home screen.
    if (resetCountDownDay) alreadyCheckNextReward = false;
    bDailyLogin = std::move(dailyLogin);
    // A copy, because starting a new cycle below empties the profile's list while the rows are
    // still being compared with it.
    const std::vector<std::string> claimedAtStart = gm->UnlockedDailyLogins();
    dayTimeSpan = LocalDay::TodayTicks();
    secondsUntilMidnight = LocalDay::SecondsUntilMidnight();

    // Strictly earlier, so a second refresh on the same day, or a clock set back, does not open
    // another claim. This only raises canClaim; UnlockDailyLogin lowers it.
    if (gm->LastDateLogin() < dayTimeSpan) {
        canClaim = true;
        // Once per day: the reset's own counter refreshes come back here before a day is
        // claimed (always after a finished cycle, and on every refresh when no day can be
        // claimed), and must not reset the quests again.
        if (questsResetFor_ != dayTimeSpan) {
            // Marked before the reset, because the reset comes back into this method and would
            // otherwise start itself again.
            questsResetFor_ = dayTimeSpan;
            if (UIManager* ui = UIManager::Instance()) ui->ResetQuestCount();
        }
    }

    if (bDailyLogin.size() == kDays) {
        isCanClaim.assign(kDays, false);
        isClaimed.assign(kDays, false);
        for (size_t i = 0; i < kDays; ++i) {
            ListDailyLogin* component = i < listDailyLogin.size() ? listDailyLogin[i].Get() : nullptr;
            if (!component) continue;
            const B_DailyLogin row = bDailyLogin[i];
            if (canClaim) {
                int d = gm->LastDayLogin();
                // After day 7 the stored day becomes 0 and the claims are emptied. Later passes of
                // the loop then read 0 and reach d = 1 through the other branch.
                if (d == 7 || d == -1) {
                    gm->SetLastDayLogin(0);
                    gm->SetUnlockedDailyLogins({});
                    d = 1;
                } else {
                    d = d + 1;
                }
                // Every day up to the next one is open: with day 3 claimed last, d is 4, so days 1
                // to 4 are marked and 5 to 7 are not.
                if (d >= row.day) isCanClaim[i] = true;
            }
            isClaimed[i] = std::find(claimedAtStart.begin(), claimedAtStart.end(), row.id) != claimedAtStart.end();
            component->SetData(row, isCanClaim[i], isClaimed[i]);
            // A claim that reaches UnlockDailyLogin runs a whole nested refresh before this loop
            // goes on, and lowers canClaim, so the remaining rows are not opened.
            component->Claim();
        }
    } else if (!warnedTableSize_) {
        warnedTableSize_ = true;
        Tarvo::LogWarning("Daily login: the table has " + std::to_string(bDailyLogin.size()) +
                          " rows instead of 7; the calendar is left as it is and no next reward is shown");
    }
    SetNextReward();
}

void DailyLoginUI::SetNextReward() {
    UIHomeMenu* home = HomeScreen();
    if (bDailyLogin.size() != kDays || isClaimed.size() != kDays) {
        if (home && home->nextRewardButton) home->nextRewardButton->gameObject()->SetActive(false);
        return;
    }
    if (alreadyCheckNextReward) return;
    alreadyCheckNextReward = true;
    // Searches back from day 7 for the latest claimed day and shows the one after it: index 2 (day
    // 3) gives index 3 (day 4), and index 6 wraps to 0 (day 1). With no day claimed, nothing is
    // sent to the home screen.
    for (int k = static_cast<int>(kDays) - 1; k >= 0; --k) {
        if (!isClaimed[static_cast<size_t>(k)]) continue;
        if (home) home->SetNextRewards(bDailyLogin[static_cast<size_t>(k + 1) % kDays], secondsUntilMidnight);
        return;
    }
}

void DailyLoginUI::UnlockDailyLogin(const std::string& newDailyLogin, int day, GameManagerTypes::REWARD_TYPE type,
                                    int quantity, const std::string& gyroID) {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return;
    std::vector<std::string> claims = gm->UnlockedDailyLogins();
    claims.push_back(newDailyLogin);
    if (day >= 1 && static_cast<size_t>(day) <= isClaimed.size()) isClaimed[static_cast<size_t>(day - 1)] = true;
    gm->SetLastDayLogin(day);
    // The date, the day and the claim must all be stored before the refresh below. With the old
    // date still in place, the refresh would take today as unclaimed and raise canClaim again.
    const int64_t today = LocalDay::TodayTicks();
    gm->SetLastDateLogin(today);
    dayTimeSpan = today;
    canClaim = false;
    gm->SetUnlockedDailyLogins(claims);

    if (DatabaseManager* db = DatabaseManager::Instance()) RefreshDailyLogin(db->dailyLogins.c, true, false);

    switch (type) {
        case GameManagerTypes::REWARD_TYPE::BIT: gm->SetBit(SatAdd(gm->Bit(), quantity)); break;
        case GameManagerTypes::REWARD_TYPE::CRYSTAL: gm->SetCrystal(SatAdd(gm->Crystal(), quantity)); break;
        case GameManagerTypes::REWARD_TYPE::GYRO: {
            // Without the gyro menu the gyro goes straight into the profile, so the reward does
            // not depend on that screen being there.
            UIManager* ui = UIManager::Instance();
            if (ui && ui->uiGyroMenu)
                ui->uiGyroMenu->UnlockGyro(gyroID);
            else
                UIGyroMenu::AddAndEquip(*gm, gyroID);
            break;
        }
        default: break;  // no reward: the day still counts
    }
    // Counts claimed days, whatever the reward was; login achievements read this number as their
    // progress.
    gm->SetLoginCount(SatAdd(gm->LoginCount(), 1));
    UIManager* ui = UIManager::Instance();
    if (ui && ui->uiRewards) ui->uiRewards->PlayConfetti();
    // Claimed by itself: the home screen says what was paid.
    if (ui && ui->uiHome && ui->uiHome->popups) ui->uiHome->popups->QueueLoginClaim(day, type, quantity, gyroID);
}

std::string DailyLoginUI::GetFreeGyro() {
    DatabaseManager* db = DatabaseManager::Instance();
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!db || !db->pGyros || !gm) return "";
    const size_t n = db->pGyros->size();
    const std::vector<std::string>& collection = gm->GyroColledted();
    const std::unordered_set<std::string> owned(collection.begin(), collection.end());
    // ShuffleList empties its input, so it gets a copy and the database's table stays whole.
    std::vector<P_Gyro> all = *db->pGyros;
    const std::vector<P_Gyro> shuffled = ShuffleList(all);
    if (collection.size() >= n) return "";
    // The first missing gyro in shuffled order is a random pick among all the missing ones.
    for (const P_Gyro& model : shuffled)
        if (!owned.count(model.id)) return model.id;
    return "";
}
