#pragma once
// Every template of the game's battle content, registered under its resource path:
//   Prefabs/Gyro/GD001 ... GD051          one per gyro variant (Kilo and Giga of 17 families)
//   Prefabs/Gameplay/GyroCanvas           the floating name label
//   Prefabs/VFX/VFX_SPAWN, VFX_DEATH       arrival and knock-out effects
//   Prefabs/VFX/VFX_CLASH_GHxxx, VFX_TRAIL_GHxxx, VFX_MAX_GHxxx   per family
//   Prefabs/VFX/VFX_WEATHER_001 ... 004    clear, rain, storm, fog
//   Prefabs/VFX/VFX_DEATHRING              the shrinking boundary with its "DeathRing" animation
//   Prefabs/PowerUp/POWERUP_001, 002 and their "_GET" effects
//   Prefabs/Arena/AR001 ... AR005          platforms over the water, with the kill plane below
//   Prefabs/Obstacle/Obstacle_001 ... 006  obstacle sets, each with its "Obstacle_NNN_spawn" state
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Resources;
}
struct GyroBuild;

void RegisterGameContent(eng::Resources& resources);

class GameContent {
public:
    static void RegisterGyros(eng::Resources& r);
    static void RegisterGameplay(eng::Resources& r);
    static void RegisterEffects(eng::Resources& r);
    static void RegisterPowerUps(eng::Resources& r);
    static void RegisterWeather(eng::Resources& r);
    static void RegisterDeathRing(eng::Resources& r);
    static void RegisterArenas(eng::Resources& r);
    static void RegisterObstacles(eng::Resources& r);

    // The body on a gyro template's root: a rigid body held upright and an upright cylinder
    // standing on the root's origin, as `body` sizes and weighs them.
    static void AddGyroBody(eng::GameObject& root, const GyroBuild& body);

    // "GD001" etc.: every variant id the gyro templates cover, in order.
    static std::vector<std::string> GyroVariantIds();
    // A number written with at least three digits: 7 -> "007".
    static std::string Id3(int n);
};
