#include "game/ui/UIPause.h"

#include "engine/core/Time.h"
#include "game/ui/UIManager.h"
#include "game/replay/MatchTape.h"

void UIPause::OnActivated() { eng::Time::SetTimeScale(0.0f); }

// Resume: the menu change gives game time back and hides the dialog.
void UIPause::Yes() {
    VibrateAndClick(AudioManager::SFX_CLIP::BUTTON_NO);
    RequestMatchEvent(MatchEvent::Resume);
}

// Abandon: the match is cleared away and nothing is paid.
void UIPause::No() {
    VibrateAndClick(AudioManager::SFX_CLIP::BUTTON_YES);
    RequestMatchEvent(MatchEvent::Abandon);
}
