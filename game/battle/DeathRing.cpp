/*
 * Passes the ring animation's events on by name, warnings to the HUD and shrinks to the
 * ArenaDirector.
 */
#include "game/battle/DeathRing.h"

#include "engine/core/Engine.h"
#include "game/battle/ArenaDirector.h"
#include "game/battle/MatchScreens.h"

void DeathRing::ShowWillShrink(int count) {
    if (auto* screens = eng::GetService<MatchScreens>()) screens->HudShowShrinkCount(count);
}

void DeathRing::DisableWillShrink() {
    if (auto* screens = eng::GetService<MatchScreens>()) screens->HudDisableWillShrink();
}

void DeathRing::ShowEndGame() {
    if (auto* screens = eng::GetService<MatchScreens>()) screens->HudShowEndGame();
}

// The names must match the animation's events exactly. A known name returns true even if its
// receiver is absent, so false means only that the name is unknown here.
bool DeathRing::OnAnimationEvent(const eng::AnimationEvent& e) {
    if (e.name == "ShowWillShrink") {
        ShowWillShrink(e.intParameter);
    } else if (e.name == "DisableWillShrink") {
        DisableWillShrink();
    } else if (e.name == "ShowEndGame") {
        ShowEndGame();
    } else if (e.name == "SetDeathRing") {
        if (auto* gm = ArenaDirector::Find()) gm->SetDeathRing(e.floatParameter);
    } else {
        return false;
    }
    return true;
}
