// TEMPORARY placeholders for the battle and shop operations of GameManager, so that the game
// links while those are being written. Each one does nothing (sequences end at once, lookups
// find nothing). Delete a definition here when its real one lands in game/battle or
// game/progression.
#include "game/core/GameManager.h"



void GameManager::LoadArena() {}
eng::Sequence GameManager::_LoadArena() { co_return; }
void GameManager::SetAmbient(bool) {}
void GameManager::SetActiveObstacle(bool) {}
void GameManager::LoadWeather() {}
void GameManager::LoadWater() {}
eng::Sequence GameManager::_LoadWeather() { co_return; }
eng::Sequence GameManager::_LoadWater() { co_return; }
void GameManager::ResetDeathRing() {}
void GameManager::SetDeathRing(float) {}
eng::Sequence GameManager::_SetDeathRing(float) { co_return; }

void GameManager::SpawnParticle(PARTICLE_TYPE, Gyro*, glm::vec3) {}
eng::Sequence GameManager::_SpawnParticle(PARTICLE_TYPE, eng::Ref<Gyro>, glm::vec3) { co_return; }
void GameManager::Vibrate(bool) {}

void GameManager::ChangeDisplayGyro(std::string) {}
eng::Sequence GameManager::_ChangeDisplayGyro(std::string) { co_return; }
