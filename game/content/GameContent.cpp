/*
 * Registers the battle templates by handing one Resources object to eight GameContent steps in
 * turn, so a single call covers them all.
 */
#include "game/content/GameContent.h"

#include "engine/resources/Resources.h"

void RegisterGameContent(eng::Resources& resources) {
    GameContent::RegisterGyros(resources);
    GameContent::RegisterGameplay(resources);
    GameContent::RegisterEffects(resources);
    GameContent::RegisterPowerUps(resources);
    GameContent::RegisterWeather(resources);
    GameContent::RegisterArenas(resources);
    GameContent::RegisterObstacles(resources);
    GameContent::RegisterDeathRing(resources);
}
