#pragma once
// Owns every piece of fixed game data: the tables read from a data folder, the composed gyro
// models and the pool of gyro ids computer players draw from. Filled once by Init, then only read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Sequence.h"
#include "game/core/GameEvent.h"
#include "game/core/SingletonComponent.h"
#include "game/data/B_Gyros.h"
#include "game/data/B_Players.h"
#include "game/data/B_Rewards.h"
#include "game/data/B_Stages.h"
#include "game/data/B_UIs.h"
#include "game/data/P_Gyro.h"

class DatabaseManager : public SingletonComponent<DatabaseManager> {
public:
    // The index read from "dbs.txt": table type name -> file name, in order of first appearance.
    using Index = std::vector<std::pair<std::string, std::string>>;

    Index dbs;
    std::string DBPath;  // data folder URL of the last Init (data location + folder)
    B_Stages stages;
    B_GyroHeaders gyroHeaders;
    B_GyroDetails gyroDetails;
    B_GyroEvos gyroEvos;
    B_Ranks ranks;
    B_Targets targets;
    B_UIs uis;
    B_Achievements achievements;
    B_DailyQuests dailyQuests;
    B_DailyLogins dailyLogins;
    B_Players players;
    std::optional<std::vector<P_Gyro>> pGyros;  // one per gyroDetails row; none until composed
    std::vector<std::string> gyroId;            // ids computer players draw from
    static constexpr int32_t lastGyroId = 51;   // highest variant number in the pool
    GameEvent<int> InitProgress;                 // percent, after each table file

    // Setting: the application's read-only data location as a URL ("file:///.../data/").
    std::string dataLocation;
    // Why the last Init stopped before the end of the index; empty when it did not.
    std::string initError;

    // Fills the tables named in the index of the data folder `filePath` ("/DB/" when empty).
    // Run it as a sequence and wait for it to end.
    eng::Sequence Init(std::string filePath);
    // The same at once, the files read on this thread (local data only: the window game's
    // loading, between two frames). False, with initError, where Init would stop.
    bool LoadNow(const std::string& filePath);

    // A deep copy of the first model with that id; none when there is none.
    std::optional<P_Gyro> GetPGyroByID(std::string_view id) const;
    // A copy of the first evolution row whose Kilo form is `id`; none when nothing matches or the
    // gyro models have not been composed.
    std::optional<B_GyroEvo> GetBGyroEvoByKiloID(std::string_view id) const;

    // "dbs.txt": lines of "file name|type name"; other lines are ignored; a type named again
    // takes the new file name at its first position.
    static Index ParseIndex(std::string_view text);
    // "GD001", "GD003", "GD004", ...: every number up to lastId except those with n mod 3 = 2.
    static std::vector<std::string> BuildGyroIdPool(int32_t lastId);
    // The data location joined with a language folder ("/DB/", "_vn/"), always ending in "/".
    static std::string FolderUrl(std::string_view location, std::string_view folder);

private:
    // Reads one table file's text into the table named `typeName`. False (with `error`) when the
    // text is not a table of that shape; unknown type names are read and discarded.
    bool StoreTable(const std::string& typeName, std::string_view text, std::string& error);
    // Init's checks of one index entry and its table; false, with initError, where loading stops.
    bool CheckFileName(const std::string& type, const std::string& file);
    bool TakeTable(const std::string& type, const std::string& file, std::string_view text, int counter,
                   std::size_t total);
    void ComposeGyros();
};
