#pragma once
// Plays one match through the real screens with nobody at the controls: Play on the home screen,
// the matchmaking countdown, the fight (the player's gyro steered by the autopilot, or by a
// replay), Skip when the player is knocked out early, the result screen left with No thanks,
// and home again. The headless runner and replays both play matches through it, so a replay
// prints the very line its match printed.
#include <string>

#include <nlohmann/json_fwd.hpp>

class GameSession;

class MatchDriver {
public:
    MatchDriver(GameSession& game, int maxFrames) : game_(game), maxFrames_(maxFrames) {}

    // Fills {"match","level","gyro","participants","rank","kills","bitEarned","xpGained",
    // "clashGaps","clashSpins","frames","gameSeconds","levelAfter","bitAfter"}; false, with the reason, when the match did not
    // come back home in time.
    bool Play(nlohmann::ordered_json& line, std::string& error);

private:
    GameSession& game_;
    int maxFrames_;
};
