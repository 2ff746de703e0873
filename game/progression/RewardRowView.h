#pragma once
// The view shared by achievement and daily quest rows: name, reward icon and quantity, progress,
// and the claim button in its three looks (in progress, claimable, claimed).
#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/ui/UiFwd.h"

class RewardRowView : public eng::Component {
public:
    eng::UiText* labelName = nullptr;  // settings of the row templates
    eng::UiText* labelRewardQuantity = nullptr;
    eng::UiText* lableComplete = nullptr;
    eng::UiImage* progressFill = nullptr;  // a bar beside the progress text (optional)
    eng::UiButton* button = nullptr;
    eng::UiImage* buttonImage = nullptr;
    eng::UiText* buttonCaption = nullptr;  // "In progress", "Claim", "Claimed"
    eng::UiImage* iconItem = nullptr;
    eng::SpritePtr lockedSprite, canClaimedSprite, claimedSprite;
    eng::SpritePtr coinIcon, gemIcon;
    eng::GameObject* claimedIcon = nullptr;

protected:
    enum class Look { Locked, CanClaim, Claimed };
    void SetLook(Look look);
    void SetButtonEnabled(bool on);
    void ShowClaimedIcon(bool on);
    void MoveToTop();
    void MoveToBottom();
    // "<lbl_complete>: 7/5".
    void SetProgress(int complete, int target);
};
