#pragma once
// The enumerations and resource folders of the game controller, apart from it so that a header
// naming one of them needs none of the controller. GameManager derives from this:
// GameManager::REWARD_TYPE, GameManager::GYRO_PREFAB_PATH and the others keep their names.
#include <string>

struct GameManagerTypes {
    enum class PARTICLE_TYPE { SPAWN = 0, DEATH = 1, CLASH = 2 };
    enum class AMBIENT { DAY = 0, EVENING = 1, NIGHT = 2, RAINING = 3, FOGGY = 4, THUNDERSTORM = 5, HAUNTED = 6, BLOODMOON = 7 };
    enum class WEATHER { CLEAR = 1, RAIN = 2, STORM = 3, FOG = 4 };
    enum class Language {
        English = 0, Indonesia = 1, Japan = 2, Korea = 3, Thailand = 4, SimplifiedCantonese = 5,
        Tagalog = 6, Vietnam = 7, PortugueseBrazillian = 8, Hindi = 9,
    };
    enum class REWARD_TYPE { BIT = 1, CRYSTAL = 2, GYRO = 3 };

    // Template folders (the template of a gyro is GYRO_PREFAB_PATH + its id).
    static constexpr const char* GYRO_PREFAB_PATH = "Prefabs/Gyro/";
    static constexpr const char* ARENA_PREFAB_PATH = "Prefabs/Arena/";
    static constexpr const char* OBSTACLE_PREFAB_PATH = "Prefabs/Obstacle/";
    static inline const std::string POWERUP_PREFAB_PATH = "Prefabs/PowerUp/";
    static constexpr const char* GYRO_CANVAS_PREFAB_PATH = "Prefabs/Gameplay/GyroCanvas";
    static inline const std::string GYRO_VFX_PREFAB_PATH = "Prefabs/VFX/";
};
