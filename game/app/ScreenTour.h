#pragma once
// Takes a started game to one of its screens the way a player gets there (Play, the pause
// button, a knock-out and Skip, ...), for screenshots and rendered tests.
#include <string>
#include <vector>

class GameSession;

class ScreenTour {
public:
    // home, matchmaking, gameplay, result, shop, rewards, settings, pause, leave, rateus, loading,
    // languages (the settings dialog with its list of languages open)
    static const std::vector<std::string>& ScreenNames();

    // Runs the game from its start to the screen `name` and lets it settle there. False, with
    // the reason, for an unknown name, a screen the game does not have, or a screen that did
    // not come up in time. "loading" is the start-up itself: call it on a fresh session. A
    // positive `level` becomes the player's level once the home screen is up (a late stage's
    // match for "gameplay").
    static bool Reach(GameSession& game, const std::string& name, std::string& error, int level = 0);
};
