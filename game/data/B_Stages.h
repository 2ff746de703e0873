#pragma once
// The stage table: one row per player level, driving difficulty and rewards.
#include <cstdint>
#include <vector>

#include "game/data/B_Table.h"
#include "game/data/TableJson.h"

class B_Stage {
public:
    int32_t Stage() const { return s; }              // level number (the lookup key)
    int32_t EnemysCount() const { return e; }        // computer players; a match has e + 1
    int32_t ArenaId() const { return ar; }           // arena template "AR" + 3 digits
    int32_t AmbientId() const { return am; }         // 1-based ambient index
    int32_t WeatherId() const { return w; }          // WEATHER value; "VFX_WEATHER_" + 3 digits
    int32_t WaterId() const { return wa; }           // 1-based water look
    int32_t ObstacleId() const { return o; }         // obstacle template "Obstacle_" + 3 digits
    int32_t SizeEnemy() const { return sz; }         // scale of computer gyros
    float MultiplierEnemy() const { return m; }      // multiplier of speed and bounce
    int32_t ExperieceGained() const { return xg; }   // XP for a match at this level
    int32_t ExperieceNeed() const { return xn; }     // XP to complete this level
    int32_t BitGained() const { return b; }          // Bit for a match at this level

    static void Read(const RowReader& r, B_Stage& row);

private:
    int32_t s = 0, e = 0, ar = 0, am = 0, w = 0, wa = 0, o = 0, sz = 0;
    float m = 0.0f;
    int32_t xg = 0, xn = 0, b = 0;
};

class B_Stages : public B_Table<B_Stage> {
public:
    using B_Table::B_Table;
    // The row for a player level. Levels beyond the table (more levels than rows) cycle through
    // the rows 21 to 30: level 31 -> 21, 40 -> 30, 45 -> 25. None when no row has the key.
    const B_Stage* GetStage(int32_t stage) const;
};
