#pragma once
// The matchmaking screen (menu state MATCHMAKING), between Play and the fight: the season line
// with the rank badge of the player's level, the ready/set/go countdown, and the participants
// joining one by one while the spawning writes into its labels.
#include <vector>

#include "engine/core/Sequence.h"
#include "engine/render/Image.h"
#include "engine/ui/UiFwd.h"
#include "game/ui/UIScreen.h"

class UIMatchmaking : public UIScreen {
public:
    // ---- Settings of the "Matchmaking" template -----------------------------------------------
    eng::UiText* labelRound = nullptr;
    eng::UiText* labelParticipantTotal = nullptr;
    eng::UiText* labelCountDown = nullptr;
    eng::UiText* labelParticipantJoined = nullptr;
    eng::GameObject* tutorialUI = nullptr;
    eng::UiImage* iconRank = nullptr;
    std::vector<eng::SpritePtr> rankIcons;  // seven badges, lowest first
    eng::Animator* animator = nullptr;      // "matchmakingShow", "matchmakingHide"
    eng::UiText* labelLeague = nullptr;     // the template's own addition: the badge's league name

    void Show();
    void Hide();
    void DoMatchMaking();
    void SetRankIcon();

    // The badge index (0..6) of a player level.
    static int RankIndexForLevel(int level);

private:
    eng::Sequence _Show();
    eng::Sequence _Hide();
    eng::Sequence _DoCountDown();
    eng::Sequence _DoMatchMaking();
};
