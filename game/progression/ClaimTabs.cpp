/*
 * Finds the rewards screen through the UI manager and adds claim payments to the profile.
 */
#include "game/progression/ClaimTabs.h"

#include "game/core/Saturating.h"
#include "game/data/ProfileProperties.h"
#include "game/progression/UIReward.h"
#include "game/ui/UIManager.h"

UIReward* ClaimTabs::RewardScreen() { return UIManager::ScreenOf<&UIManager::uiRewards>(); }

void ClaimTabs::Pay(ProfileProperties& profile, bool isCrystal, int quantity) {
    if (isCrystal)
        profile.SetCrystal(SatAdd(profile.Crystal(), quantity));
    else
        profile.SetBit(SatAdd(profile.Bit(), quantity));
    // The balance is already changed here, so a claim pays even without a rewards screen.
    if (UIReward* screen = RewardScreen()) screen->PlayConfetti();
}
