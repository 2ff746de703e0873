#pragma once
// Achievement, daily quest and daily login definitions. Their reward is a text "KEY;quantity",
// interpreted by the reward code. Their rows stay open (`c`) for editing in place.
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/B_Table.h"
#include "game/data/TableJson.h"

class B_Achievement {
public:
    enum class TYPE : int32_t {
        NONE = 0, LOGIN = 1, LEVEL = 2, KILL = 3, COLLECT_GYRO = 4, UPGRADE_GYRO = 5,
        USE_MAX_SPIN_POWER = 6, COMPLETE_DAILY_MISSION = 7,
    };
    TYPE type = TYPE::NONE;
    std::string id;
    std::string name;
    int32_t value = 0;  // target count
    std::string reward;

    static void Read(const RowReader& r, B_Achievement& row);
};

class B_Achievements : public B_Table<B_Achievement> {
public:
    using B_Table::B_Table;
    using B_Table::c;
};

class B_DailyQuest {
public:
    enum class TYPE : int32_t {
        NONE = 0, KILL = 1, WIN = 2, USE_MAX_SPIN_POWER = 3, COLLECT_XP = 4, BATTLE_TIME = 5, COLLECT_BIT = 6,
    };
    int32_t date = 1;  // day of the month the quest is offered
    TYPE type = TYPE::NONE;
    std::string id;
    std::string name;
    int32_t value = 0;
    std::string reward;

    static void Read(const RowReader& r, B_DailyQuest& row);
};

class B_DailyQuests : public B_Table<B_DailyQuest> {
public:
    using B_Table::B_Table;
    using B_Table::c;
};

class B_DailyLogin {
public:
    int32_t day = 1;  // day of the login calendar
    std::string id;
    std::string name;
    std::string reward;

    static void Read(const RowReader& r, B_DailyLogin& row);
};

class B_DailyLogins : public B_Table<B_DailyLogin> {
public:
    using B_Table::B_Table;
    using B_Table::c;
};
