#pragma once
// The match in progress as the game controller keeps it: who takes part, who is out and in which
// order, the player's rank and earnings, the power-up timer and the knock-out guard.
// GameManager derives from this (the fields keep their names there) and runs the match's
// sequences; code that only reads the match includes this header and reaches it through
// MatchState::Instance().
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/battle/ClashLog.h"
#include "game/battle/Enums.h"

class Gyro;
namespace eng {
class GameObject;
}

class MatchState {
public:
    // The game controller's match (the controller is created when missing, as by
    // GameManager::Instance()); none once shutdown has begun.
    static MatchState* Instance();

    bool isGameplay = false;
    int rankPlayer = 0;
    int joinedParticipant = 0;
    int totalParticipant = 0;
    int gyroLeft = 0;
    std::vector<eng::Ref<Gyro>> gyroParticipants;
    std::vector<eng::Ref<Gyro>> gyroParticipantsDeath;  // index = rank - 1
    std::vector<std::string> participantName;
    int bitEarned = 0;
    int xpGained = 0;
    int xpToNextLevel = 0;
    int xpTemp = 0;
    bool isLevelUp = false;
    std::vector<eng::Ref<eng::GameObject>> powerUpSpawned;
    float timerGameplay = 0.0f;

    Gyro* GetRandomGyroOnArena();
    Gyro* GetActiveGyro();
    Gyro* GetGyroByType(GyroType type);
    // The gyros' knock-out guard: open while a match is fought, and for the rest of the physics
    // step that decided it, so that a second gyro out in that same step still takes its place.
    bool AcceptsKnockOut(const Gyro* gyro) const;

    std::optional<uint64_t> decidingFixedStep;  // physics step in which the current match was decided
    ClashLog clashLog;  // the current match's clashes, cleared at every match start
    // Set by balance runs, empty in the game: every computer gyro of a match is this variant,
    // and a positive rivalCount replaces the stage's EnemysCount.
    std::string rivalGyroId;
    int rivalCount = 0;
    eng::SequenceHandle endGameSequence;
    static constexpr int kPowerUpKinds = 3;  // POWERUP_001 (speed), 002 (bounce), 003 (size)

protected:
    MatchState() = default;
    ~MatchState() = default;
};
