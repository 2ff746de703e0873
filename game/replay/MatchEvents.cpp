// The game's reaction to each match event, and the way the match's buttons and keys ask for one.
#include "game/battle/MatchState.h"
#include "game/core/GameManagerCalls.h"
#include "game/replay/MatchTape.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"

void RequestMatchEvent(MatchEvent e) {
    if (MatchTape* tape = MatchTape::Find()) tape->Request(e);
    else PerformMatchEvent(e);
}

void PerformMatchEvent(MatchEvent e) {
    using MENU_STATE = UIManager::MENU_STATE;
    UIManager* ui = UIManager::Instance();
    MatchState* gm = MatchState::Instance();
    switch (e) {
        case MatchEvent::Play:
            if (ui && ui->uiHome) ui->uiHome->BeginPlay();
            break;
        case MatchEvent::PlayAgain:
            if (ui && ui->uiHome) ui->uiHome->BeginPlayAgain();
            break;
        case MatchEvent::Pause:
            if (ui) ui->ChangeMenu(MENU_STATE::PAUSE, false, false);
            break;
        case MatchEvent::Resume:
            if (ui) ui->ChangeMenu(MENU_STATE::GAMEPLAY, false, false);
            break;
        case MatchEvent::Skip:
            // Skip ends a running match; once it is over (or its end is under way) there is
            // nothing to end, and a second end would add the match's experience again.
            if (gm && UIResult::MatchRunning()) GameManagerCalls::EndGame();
            break;
        case MatchEvent::Abandon:
            // The match is cleared away and nothing is paid.
            if (gm) GameManagerCalls::CleanArena();
            if (ui) ui->ChangeMenu(MENU_STATE::HOME, false, false);
            if (gm) gm->isGameplay = false;
            break;
    }
}
