// The home screen's next reward: the login calendar's next day with a countdown to midnight.
#include <cmath>
#include <cstdio>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/DatabaseManager.h"
#include "game/progression/DailyLoginUI.h"
#include "game/progression/RewardText.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIManager.h"

namespace {

std::string Caption(const char* key) {
    DatabaseManager* db = DatabaseManager::Instance();
    return db ? db->uis.GetContentByName(key) : std::string(key);
}

// "05:23:01": whole hours, minutes and seconds of a span.
std::string FormatSpan(double seconds) {
    // Negative spans count as zero and fractions are dropped. Hours are not wrapped at a day:
    // 19381.9 gives "05:23:01", while 90000 gives "25:00:00".
    const long total = static_cast<long>(std::floor(std::max(0.0, seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", total / 3600, (total / 60) % 60, total % 60);
    return text;
}

}  // namespace

void UIHomeMenu::SetNextRewards(const B_DailyLogin& dailyLogin, double time) {
    // The button stays hidden unless the reward text can be read, so a bad entry leaves neither a
    // stale reward nor a new countdown.
    if (nextRewardButton) nextRewardButton->gameObject()->SetActive(false);
    nextReward = dailyLogin;
    const std::optional<RewardText::Reward> reward = RewardText::Read(dailyLogin.reward, "daily login " + dailyLogin.id, false);
    if (!reward) return;
    const std::string amount = RewardText::QuantityLabel(reward->quantity);
    // With an empty key the icon and label keep their earlier contents, but the countdown below
    // still starts.
    if (!reward->key.empty()) {
        eng::SpritePtr icon;
        std::string label;
        if (reward->key == "CRYSTAL") {
            icon = gemIcon;
            label = Caption("CURRENCY_CRYSTAL") + " " + amount;
        } else if (reward->key == "GYRO") {
            // A gyro day shows the mystery gyro only while GetFreeGyro returns an id; otherwise it
            // is shown as gems with the amount.
            if (!DailyLoginUI::GetFreeGyro().empty()) {
                icon = randomGyroIcon;
                label = Caption("lbl_mysterygyro");
            } else {
                icon = gemIcon;
                label = " " + amount;
            }
        } else {
            icon = coinIcon;
            label = " " + amount;
        }
        if (nextRewardIcon) nextRewardIcon->sprite = icon;
        if (labelNextRewardName) labelNextRewardName->text = label;
    }
    timeNextReward = time;
    timeSpanNextReward = time;
    if (nextRewardButton) nextRewardButton->gameObject()->SetActive(true);
    CountDownNextRewad();
}

void UIHomeMenu::CountDownNextRewad() {
    GameManagerCalls::StartSequence(_CountDownNextRewad());
}

eng::Sequence UIHomeMenu::_CountDownNextRewad() {
    // The screen can be destroyed during the one-second wait, so the reference is tested before
    // any member is touched again.
    eng::Ref<UIHomeMenu> self(this);
    if (labelTimerNextValue) labelTimerNextValue->text = FormatSpan(timeSpanNextReward);
    co_await eng::WaitSeconds{1.0};
    if (!self) co_return;
    // Only the seconds part is tested, so this branch runs at every whole minute, not just at the
    // end. From 125 the label counts down to 00:02:00, then 120 mod 60 is 0, the button is hidden
    // and the rewards are refreshed.
    const int seconds = static_cast<int>(std::floor(std::fmod(std::max(0.0, timeSpanNextReward), 60.0)));
    if (seconds <= 0) {
        if (nextRewardButton) nextRewardButton->gameObject()->SetActive(false);
        RefreshReward();
    } else {
        timeSpanNextReward -= 1.0;
        // Each sequence covers a single second and starts its successor, which writes the lowered
        // value to the label.
        CountDownNextRewad();
    }
}

void UIHomeMenu::RefreshReward() {
    if (UIManager* ui = UIManager::Instance()) ui->RefreshRewarded(true, true);
}
