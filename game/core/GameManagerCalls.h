#pragma once
// The game controller's own operations, for code that needs nothing else of it: a screen or a
// gyro that starts a sequence on the controller (so that it goes on while the screen that started
// it is hidden), asks for the button feedback, or starts one of the match's sequences. Each call
// goes to GameManager::Instance() and does nothing once there is none (shutdown).
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Sequence.h"
#include "game/core/GameManagerTypes.h"

class Gyro;

namespace GameManagerCalls {

eng::SequenceHandle StartSequence(eng::Sequence seq);  // an empty handle without a controller
void StopSequence(const eng::SequenceHandle& handle);
void Vibrate(bool isButton);  // GameManager::Vibrate

// The match and the home stage: GameManager's operations of the same names.
void SpawnRandomizeGyro();
void SetDifficult();
void SpawnPowerUp();
void EndGame();
void CleanArena();
void AddXpPlayer(int xp);
void GyroDeath(Gyro* gyro);
void SpawnParticle(GameManagerTypes::PARTICLE_TYPE type, Gyro* gyro, glm::vec3 pos, float impact = 0.5f);
void ChangeDisplayGyro(std::string id);

}  // namespace GameManagerCalls
