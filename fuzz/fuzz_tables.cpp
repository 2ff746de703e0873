// Every table file shape: the input is read as each of the game's tables in turn, as
// DatabaseManager does with whatever file the index names. Reading never crashes, a refused
// text always says why, and the lookups the game runs on a table work on whatever was read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "game/data/B_Gyros.h"
#include "game/data/B_Players.h"
#include "game/data/B_Rewards.h"
#include "game/data/B_Stages.h"
#include "game/data/B_UIs.h"
#include "game/data/TableParse.h"

namespace {

template <class Table>
bool Read(std::string_view text, Table& table) {
    std::vector<typename Table::Row> rows;
    std::string error;
    const bool ok = ParseTableRows(text, rows, error);
    if (!ok) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(rows.empty());
        return false;
    }
    table = Table(std::move(rows));
    return true;
}

void Stages(std::string_view text) {
    B_Stages t;
    if (!Read(text, t)) return;
    const int32_t rows = static_cast<int32_t>(t.Collections().size());
    for (int32_t level : {INT32_MIN, -31, -1, 0, 1, 5, 30, 31, 45, rows, rows + 1, INT32_MAX}) {
        const B_Stage* s = t.GetStage(level);
        if (s) FUZZ_CHECK(s >= t.Collections().data() && s < t.Collections().data() + rows);
    }
}

void GyroHeaders(std::string_view text) {
    B_GyroHeaders t;
    if (!Read(text, t)) return;
    for (const auto& row : t.Collections()) {
        const B_GyroHeader* found = t.GetByID(row.ID());
        FUZZ_CHECK(found && found->ID() == row.ID());
        (void)row.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
}

void Ranks(std::string_view text) {
    B_Ranks t;
    if (!Read(text, t)) return;
    for (const auto& row : t.Collections()) {
        const B_Rank* found = t.GetByID(row.ID());
        FUZZ_CHECK(found && found->ID() == row.ID());
    }
}

void UIs(std::string_view text) {
    B_UIs t;
    if (!Read(text, t)) return;
    std::string absent = "?";  // longer than every key, so no row has it
    for (const auto& row : t.Collections()) {
        // Every backslash-n pair became a line break, so none is left in the result.
        FUZZ_CHECK(t.GetContentByName(row.Name()).find("\\n") == std::string::npos);
        absent += row.Name();
    }
    FUZZ_CHECK(t.GetContentByName(absent) == absent);
}

template <class Table>
void Plain(std::string_view text) {
    Table t;
    Read(text, t);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = FuzzText(data, size);
    Stages(text);
    GyroHeaders(text);
    Plain<B_GyroDetails>(text);
    Plain<B_GyroEvos>(text);
    Ranks(text);
    Plain<B_Targets>(text);
    UIs(text);
    Plain<B_Achievements>(text);
    Plain<B_DailyQuests>(text);
    Plain<B_DailyLogins>(text);
    Plain<B_Players>(text);
    return 0;
}
