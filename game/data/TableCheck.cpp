/*
 * Collects the faults of the loaded tables as text lines and goes on after a bad row, so one run
 * lists many faults together. Problems appends the load error first, then gaps in the table list,
 * faults in the stage rows, and last the players and the starting gyro. CheckStages and its Report
 * append to that same vector, so the lines come out in the order of the checks. The tables must be
 * loaded before the call, since nothing here loads them.
 */
#include "game/data/TableCheck.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/resources/Resources.h"
#include "game/core/GameManagerTypes.h"
#include "game/data/DatabaseManager.h"

namespace {

const char* const kRequiredTypes[] = {"B_Stages", "B_GyroHeaders", "B_GyroDetails", "B_GyroEvos",
                                      "B_Ranks",  "B_Targets",     "B_UIs",         "B_Achievements",
                                      "B_DailyQuests", "B_DailyLogins", "B_Players"};

// Falls back to the type name itself when the list has no entry; Problems compares the result with
// the type to detect that, and messages still have something to name.
std::string FileOf(const DatabaseManager& db, const std::string& type) {
    for (const auto& [t, file] : db.dbs)
        if (t == type) return file;
    return type;
}

// Holds a reference to the caller's vector, so it must not outlive it. The index is zero-based but
// printed from one: index 2 with key 5 gives "row 3 (s 5)".
struct Report {
    std::vector<std::string>& out;
    std::string file;
    template <typename... Args>
    void Row(size_t index, int key, fmt::format_string<Args...> f, Args&&... args) {
        out.push_back(fmt::format("{} row {} (s {}): {}", file, index + 1, key,
                                  fmt::format(f, std::forward<Args>(args)...)));
    }
};

void CheckStages(const DatabaseManager& db, const eng::Resources* templates, std::vector<std::string>& out) {
    Report r{out, db.DBPath + FileOf(db, "B_Stages")};
    const auto& rows = db.stages.Collections();
    if (rows.empty()) {
        out.push_back(r.file + ": no stage rows");
        return;
    }
    constexpr int kWeatherMin = static_cast<int>(GameManagerTypes::WEATHER::CLEAR);
    constexpr int kWeatherMax = static_cast<int>(GameManagerTypes::WEATHER::FOG);
    // The table counts ambients from 1, so the upper bound is the enum value of BLOODMOON plus
    // one.
    constexpr int kAmbients = static_cast<int>(GameManagerTypes::AMBIENT::BLOODMOON) + 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const B_Stage& s = rows[i];
        const int key = s.Stage();
        // The key must match the position: index 2 needs "s" to be 3, so a gap, a duplicate or a
        // swapped row is reported.
        if (key != static_cast<int>(i) + 1) r.Row(i, key, "\"s\" is {}, the levels must count 1, 2, 3...", key);
        if (s.EnemysCount() < 1 || s.EnemysCount() > TableCheck::kAbsurdRivals)
            r.Row(i, key, "\"e\" is {}, not a rival count from 1 to {}", s.EnemysCount(), TableCheck::kAbsurdRivals);
        if (s.ExperieceNeed() <= 0) r.Row(i, key, "\"xn\" is {}, the experience needed must be positive", s.ExperieceNeed());
        if (s.ExperieceGained() <= 0) r.Row(i, key, "\"xg\" is {}, it must be positive", s.ExperieceGained());
        if (s.BitGained() <= 0) r.Row(i, key, "\"b\" is {}, it must be positive", s.BitGained());
        if (s.SizeEnemy() < 1) r.Row(i, key, "\"sz\" is {}, it must be 1 or more", s.SizeEnemy());
        // NaN compares false with 0, so the second test alone would let it through.
        if (!std::isfinite(s.MultiplierEnemy()) || s.MultiplierEnemy() <= 0.0f)
            r.Row(i, key, "\"m\" is {}, it must be a number above 0", s.MultiplierEnemy());
        if (s.WeatherId() < kWeatherMin || s.WeatherId() > kWeatherMax)
            r.Row(i, key, "\"w\" is {}, not a weather from {} to {}", s.WeatherId(), kWeatherMin, kWeatherMax);
        if (s.AmbientId() < 1 || s.AmbientId() > kAmbients)
            r.Row(i, key, "\"am\" is {}, not an ambient from 1 to {}", s.AmbientId(), kAmbients);
        if (s.WaterId() < 1) r.Row(i, key, "\"wa\" is {}, it must be 1 or more", s.WaterId());
        // The range test comes first because the template name has three digits: 7 becomes AR007.
        // Without templates only the range is checked.
        if (s.ArenaId() < 1 || s.ArenaId() > 999)
            r.Row(i, key, "\"ar\" is {}, not an arena number", s.ArenaId());
        else if (templates && !templates->Has(fmt::format("Prefabs/Arena/AR{:03}", s.ArenaId())))
            r.Row(i, key, "\"ar\" is {}, there is no arena AR{:03}", s.ArenaId(), s.ArenaId());
        if (s.ObstacleId() < 1 || s.ObstacleId() > 999)
            r.Row(i, key, "\"o\" is {}, not an obstacle set number", s.ObstacleId());
        else if (templates && !templates->Has(fmt::format("Prefabs/Obstacle/Obstacle_{:03}", s.ObstacleId())))
            r.Row(i, key, "\"o\" is {}, there is no obstacle set Obstacle_{:03}", s.ObstacleId(), s.ObstacleId());
    }
}

}  // namespace

std::vector<std::string> TableCheck::Problems(const DatabaseManager& db, const eng::Resources* templates) {
    std::vector<std::string> out;
    if (!db.initError.empty()) out.push_back(db.initError);
    // With an empty list every required type would fail below, so this one line stands for them
    // all.
    if (db.dbs.empty()) {
        out.push_back(db.DBPath + "dbs.txt: missing, unreadable or without a table");
        return out;
    }
    for (const char* type : kRequiredTypes) {
        const std::string file = FileOf(db, type);
        if (file == type || file.empty()) out.push_back(db.DBPath + "dbs.txt: no file for " + type);
    }
    CheckStages(db, templates, out);
    if (db.players.Collections().empty()) out.push_back(db.DBPath + FileOf(db, "B_Players") + ": no rows");
    if (!db.GetPGyroByID("GD001"))
        out.push_back(db.DBPath + FileOf(db, "B_GyroDetails") + ": no row for the starting gyro GD001");
    return out;
}
