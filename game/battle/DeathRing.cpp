#include "game/battle/DeathRing.h"

#include "game/battle/MatchScreens.h"

void DeathRing::ShowWillShrink(int count) {
    if (auto* screens = MatchScreens::Find()) screens->HudShowShrinkCount(count);
}

void DeathRing::DisableWillShrink() {
    if (auto* screens = MatchScreens::Find()) screens->HudDisableWillShrink();
}

void DeathRing::ShowEndGame() {
    if (auto* screens = MatchScreens::Find()) screens->HudShowEndGame();
}
