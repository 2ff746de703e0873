// TEMPORARY placeholders for the battle and shop operations of GameManager, so that the game
// links while those are being written. Each one does nothing (sequences end at once, lookups
// find nothing). Delete a definition here when its real one lands in game/battle or
// game/progression.
#include "game/core/GameManager.h"






