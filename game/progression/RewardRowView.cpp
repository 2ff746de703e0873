/*
 * Draws the state that a reward row passes in and decides nothing itself. The widgets are
 * optional: each is checked before use, so a row template may leave some out. Captions come from
 * the text database.
 */
#include "game/progression/RewardRowView.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/data/DatabaseManager.h"

namespace {

// Without a database the key itself is shown, so the caption is not blank.
std::string Caption(const char* key) {
    DatabaseManager* db = DatabaseManager::Instance();
    return db ? db->uis.GetContentByName(key) : std::string(key);
}

}  // namespace

void RewardRowView::SetLook(Look look) {
    if (buttonImage) {
        switch (look) {
            case Look::Locked: buttonImage->sprite = lockedSprite; break;
            case Look::CanClaim: buttonImage->sprite = canClaimedSprite; break;
            case Look::Claimed: buttonImage->sprite = claimedSprite; break;
        }
    }
    if (buttonCaption) {
        switch (look) {
            case Look::Locked: buttonCaption->text = Caption("REWARDS_IN_PROGRESS"); break;
            case Look::CanClaim: buttonCaption->text = Caption("REWARDS_CLAIM"); break;
            case Look::Claimed: buttonCaption->text = Caption("REWARDS_CLAIMED"); break;
        }
    }
}

void RewardRowView::SetButtonEnabled(bool on) {
    if (button) button->interactable = on;
}

void RewardRowView::ShowClaimedIcon(bool on) {
    if (claimedIcon) claimedIcon->SetActive(on);
}

// The place among the siblings is the place in the list, so these two calls reorder the rows.
void RewardRowView::MoveToTop() { transform().SetAsFirstSibling(); }
void RewardRowView::MoveToBottom() { transform().SetAsLastSibling(); }

// The casts keep the fraction: 3 of 5 fills 0.6, where integer division would give 0. A target of
// 0 or less counts as full and avoids dividing by zero.
void RewardRowView::SetProgress(int complete, int target) {
    if (progressFill)
        progressFill->SetFillAmount(target > 0 ? static_cast<float>(complete) / static_cast<float>(target) : 1.0f);
    if (lableComplete)
        lableComplete->text = Caption("lbl_complete") + ": " + std::to_string(complete) + "/" + std::to_string(target);
}
