#pragma once
// The screens of the game: the screen canvas with the loading screen and the screen manager on
// it, and the templates of every screen under "Prefabs/UI/" (the manager loads them at start-up).
//   Home, Matchmaking, Gameplay                 (HomeTemplate, MatchmakingTemplate, GameplayTemplate)
//   Result, Settings, Leave, Pause, RateUs      (RegisterDialogScreens)
// The gyro shop, the rewards screen and the in-game notification come with the progression.
#include <vector>

#include "engine/render/Image.h"
#include "engine/ui/UiFwd.h"

class GameManager;
class UIHomePopups;
class UIManager;

void RegisterScreenTemplates(eng::Resources& resources);

// Creates the canvas (1080 x 1920 reference) with the loading screen on it, before anything
// else is loaded (the window game's first frame); its texts follow with the tables.
void BuildLoadingCanvas(eng::Scene& scene);
// Creates the screen manager on the canvas (BuildLoadingCanvas's, or a new one with the loading
// screen), and links the manager into GameManager's start-up. Call once while building the
// scene, after GameManager exists and before it starts.
UIManager* BuildScreenCanvas(GameManager& gm);

class ScreenTemplates {
public:
    static eng::GameObject* BuildHome(eng::Scene& scene);
    static eng::GameObject* BuildMatchmaking(eng::Scene& scene);
    static eng::GameObject* BuildGameplay(eng::Scene& scene);
    // The home screen's popup for a claimed login day or a level reached, on `home`.
    static UIHomePopups* BuildHomePopups(eng::GameObject* home);

    // The seven rank badges, lowest first (Rookie ... Legend), drawn in code.
    static std::vector<eng::SpritePtr> RankBadges(int size = 256);
};
