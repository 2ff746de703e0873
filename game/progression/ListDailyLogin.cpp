/*
 * Turns one row of the login table into a calendar day and sends its claim to the calendar.
 * SetData reads the reward text into a type, quantity and icon, then paints the state in two
 * passes: reachable or locked first, claimed on top. Claim passes the values read there to
 * DailyLoginUI, which is found through the parents and also supplies the background sprites.
 */
#include "game/progression/ListDailyLogin.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/data/DatabaseManager.h"
#include "game/progression/DailyLoginUI.h"
#include "game/progression/RewardText.h"
#include "game/services/SDKController.h"

namespace {

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kLockedGrey{100.0f / 255.0f, 100.0f / 255.0f, 100.0f / 255.0f, 1.0f};

}  // namespace

void ListDailyLogin::Start() {
    if (buttonsClaim) buttonsClaim->onClick.AddListener([this] { Claim(); });
}

DailyLoginUI* ListDailyLogin::Calendar() const { return gameObject()->GetComponentInParent<DailyLoginUI>(); }

void ListDailyLogin::SetData(const B_DailyLogin& dailyLogin, bool canClaimToday, bool isClaimed) {
    bDailyLogin = dailyLogin;
    day = dailyLogin.day;
    id = dailyLogin.id;
    name = dailyLogin.name;
    reward = dailyLogin.reward;
    canClaim = canClaimToday;
    claimed = isClaimed;

    // True only when the text differs from the one read last, so a bad quantity is logged once
    // although SetData runs again at later refreshes.
    const bool firstRead = reward != readReward_;
    readReward_ = reward;
    // A text without ";" yields no reward, and the day then keeps the type, quantity and icon it
    // already had.
    if (std::optional<RewardText::Reward> r = RewardText::Read(reward, "daily login " + id, firstRead)) {
        rewardId = r->key;
        rewardQuantity = r->quantity;
        if (labelValue) labelValue->text = RewardText::QuantityLabel(rewardQuantity);
        if (!r->key.empty()) {
            if (r->key == "CRYSTAL") {
                type = GameManagerTypes::REWARD_TYPE::CRYSTAL;
                if (rewardsIcon) rewardsIcon->sprite = gemIcon;
            } else if (r->key == "GYRO") {
                // The gyro is picked while the day is drawn, and Claim hands over this same id. An
                // empty id means no gyro is left to give.
                gyroID = DailyLoginUI::GetFreeGyro();
                if (!gyroID.empty()) {
                    type = GameManagerTypes::REWARD_TYPE::GYRO;
                    if (rewardsIcon) rewardsIcon->sprite = randomGyroIcon;
                    // Replaces the quantity label set above, so the day reads as a mystery gyro
                    // and not as "1x".
                    if (DatabaseManager* db = DatabaseManager::Instance())
                        if (labelValue) labelValue->text = db->uis.GetContentByName("lbl_mysterygyro");
                } else {
                    // Every gyro is owned: the quantity is paid in Crystal.
                    type = GameManagerTypes::REWARD_TYPE::CRYSTAL;
                    if (rewardsIcon) rewardsIcon->sprite = gemIcon;
                }
            } else {
                type = GameManagerTypes::REWARD_TYPE::BIT;
                if (rewardsIcon) rewardsIcon->sprite = coinIcon;
            }
        }
        // A quantity that is no whole number pays nothing; the day still counts.
        if (!r->valid) type = static_cast<GameManagerTypes::REWARD_TYPE>(0);
    }

    // Hidden first because SetStatusClaimed only ever turns the icon on; a day that is no longer
    // claimed would otherwise keep it.
    if (claimedIcon) claimedIcon->SetActive(false);
    SetStatusCanClaim();
}

void ListDailyLogin::SetStatusCanClaim() {
    DailyLoginUI* calendar = Calendar();
    if (buttonImage) {
        if (calendar) {
            const bool day7 = day == 7;
            if (canClaim)
                buttonImage->sprite = day7 ? calendar->canClaimedSpriteDay7 : calendar->canClaimedSprite;
            else
                buttonImage->sprite = day7 ? calendar->lockedSpriteDay7 : calendar->lockedSprite;
        }
        buttonImage->color = canClaim ? kWhite : kLockedGrey;
    }
    if (rewardsIcon) rewardsIcon->color = kWhite;
    if (buttonsClaim) buttonsClaim->interactable = canClaim;
    // Has to come last: for a claimed day it overrides the sprite, colour and button state set
    // above, and for any other day it does nothing.
    SetStatusClaimed(day);
}

void ListDailyLogin::SetStatusClaimed(int dayNumber) {
    if (!claimed) return;
    DailyLoginUI* calendar = Calendar();
    if (buttonImage) {
        if (calendar) buttonImage->sprite = dayNumber == 7 ? calendar->claimedSpriteDay7 : calendar->claimedSprite;
        // White again, since a claimed day that cannot be claimed now was just tinted grey.
        buttonImage->color = kWhite;
    }
    if (rewardsIcon) rewardsIcon->color = kWhite;
    if (claimedIcon) claimedIcon->SetActive(true);
    if (buttonsClaim) buttonsClaim->interactable = false;
}

void ListDailyLogin::Claim() {
    // Guards calls that do not come through the button, whose interactable flag follows the same
    // two conditions.
    if (claimed || !canClaim) return;
    DailyLoginUI* calendar = Calendar();
    if (!calendar) return;
    // Copies: the claim refreshes the calendar, and with it this day.
    const std::string dayId = id, gyro = gyroID;
    const int32_t dayNumber = day, quantity = rewardQuantity;
    const GameManagerTypes::REWARD_TYPE rewardType = type;
    // A reward with an unreadable quantity arrives here as type 0 and quantity 0, so the calendar
    // still gets the claim of the day.
    calendar->UnlockDailyLogin(dayId, dayNumber, rewardType, quantity, gyro);
    SDKController::SendAnalyticEvent("Claim Daily Login", "Daily",
                                     std::to_string(dayNumber) + " Get " + std::to_string(quantity));
}
