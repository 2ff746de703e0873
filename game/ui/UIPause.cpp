#include "game/ui/UIPause.h"

#include "engine/core/Time.h"
#include "game/ui/UIManager.h"
#include "game/replay/MatchTape.h"
#include "game/ui/UIButtons.h"

void UIPause::OnActivated() { eng::Time::SetTimeScale(0.0f); }

// Resume: the menu change gives game time back and hides the dialog.
void UIPause::Yes() {
    UIButtons::Feedback(AudioManager::SFX_CLIP::BUTTON_NO);
    RequestMatchEvent(MatchEvent::Resume);
}

// Abandon: the match is cleared away and nothing is paid.
void UIPause::No() {
    UIButtons::Feedback(AudioManager::SFX_CLIP::BUTTON_YES);
    RequestMatchEvent(MatchEvent::Abandon);
}
