/*
 * Loads the game's tables from a data folder and answers lookups on the gyro models. Init and
 * LoadNow follow the same path: ParseIndex turns dbs.txt into type and file pairs, CheckFileName
 * tests each file name, and TakeTable hands the text to StoreTable, which picks the table member
 * by type name. Init waits for web requests across frames, while LoadNow reads on the calling
 * thread. Both stop at the first refused name or unparsable table and leave the reason in
 * initError. ComposeGyros joins the gyro rows into pGyros as soon as the details table is stored.
 */
#include "game/data/DatabaseManager.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/LocalFile.h"
#include "engine/platform/WebRequests.h"
#include "game/core/Tarvo.h"
#include "game/data/TableParse.h"

namespace {

// Returns a view into `s`, so the result lives only as long as the caller's text; all-blank input
// gives an empty view. Stripping \r here lets dbs.txt have Windows line endings.
std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n\f\v";
    auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// A table file named in dbs.txt lies in the data folder itself: a plain name, no folder above it,
// no absolute path, no address of its own.
bool IsPlainFileName(std::string_view file) {
    // These tests cover the whole name at once and rule out forms such as "/x", "..\x" and "C:x".
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string_view::npos ||
        file.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Walks the parts between slashes: "a/b.json" gives "a" and "b.json" and passes, "a/../b"
    // fails on its second part. The `<=` lets a trailing slash produce a last, empty part, so "a/"
    // is refused too.
    while (start <= file.size()) {
        size_t end = file.find('/', start);
        if (end == std::string_view::npos) end = file.size();
        const std::string_view part = file.substr(start, end - start);
        // The percent sign is refused because "%2e%2e" in a URL can stand for ".." and would pass
        // the plain comparison.
        if (part == ".." || part == "." || part.empty() || part.find('%') != std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

template <class Table>
bool ReadTable(std::string_view text, Table& table, std::string& error) {
    // Rows are parsed into a local vector first, so a parse failure returns with the table's old
    // contents untouched.
    std::vector<typename Table::Row> rows;
    if (!ParseTableRows(text, rows, error)) return false;
    table = Table(std::move(rows));
    return true;
}

std::shared_ptr<eng::WebRequest> Request(const std::string& url) {
    // Without the service the result is null; callers test for that before isDone, and Body turns
    // it into empty text.
    auto* web = eng::GetService<eng::WebRequests>();
    if (!web) {
        Tarvo::LogError("DatabaseManager: no web request service, cannot read " + url);
        return nullptr;
    }
    return web->Get(url);
}

// The body of a finished request; the empty text when it failed (a missing file reads as empty).
// (Requests are awaited frame by frame: with g++ 12 a WaitUntil whose condition captures a
// shared_ptr is destroyed twice.)
std::string Body(const std::shared_ptr<eng::WebRequest>& req) {
    if (!req) return {};
    if (!req->error().empty()) {
        Tarvo::LogWarning(fmt::format("DatabaseManager: cannot read {}: {}", req->url(), req->error()));
        return {};
    }
    return req->text();
}

}  // namespace

DatabaseManager::Index DatabaseManager::ParseIndex(std::string_view text) {
    Index index;
    std::size_t start = 0;
    // The `<=` also visits the piece after the last line break, so a last line without one is
    // still read. Empty text makes one pass over an empty line and yields an empty index.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;

        std::size_t bar = line.find('|');
        // Exactly one bar is required: "a.json|B_UIs" passes, while "a.json" and "a|b|c" are
        // skipped.
        if (bar == std::string_view::npos || line.find('|', bar + 1) != std::string_view::npos) continue;
        std::string file(Trim(line.substr(0, bar)));
        std::string type(Trim(line.substr(bar + 1)));
        // The index is keyed by type, although the file name comes first on the line. The lines
        // "a|X", "b|Y", "c|X" give X with c, then Y with b.
        auto it = std::find_if(index.begin(), index.end(), [&](const auto& e) { return e.first == type; });
        if (it != index.end())
            it->second = std::move(file);
        else
            index.emplace_back(std::move(type), std::move(file));
    }
    return index;
}

std::vector<std::string> DatabaseManager::BuildGyroIdPool(int32_t lastId) {
    std::vector<std::string> pool;
    // The max keeps a negative lastId from becoming a huge unsigned size. The reserve is an upper
    // bound, as about a third of the numbers are left out.
    pool.reserve(static_cast<std::size_t>(std::max(lastId, 0)));
    // 1, 3, 4, 6, 7, ...: alternately +2 and +1, so the rank-2 numbers (n mod 3 = 2) stay out.
    bool addTwo = true;
    // Numbers are zero-padded to three digits, and lastId itself is included when the steps land
    // on it: 6 gives GD001, GD003, GD004, GD006.
    for (int32_t n = 1; n <= lastId; n += addTwo ? 2 : 1, addTwo = !addTwo) pool.push_back(fmt::format("GD{:03}", n));
    return pool;
}

std::string DatabaseManager::FolderUrl(std::string_view location, std::string_view folder) {
    std::string url(location);
    // A missing slash is added to the location and leading ones are dropped from the folder, so
    // "data" with "/DB/" and "data/" with "DB" both give "data/DB/". An empty location gets no
    // slash, which keeps the result relative.
    if (!url.empty() && url.back() != '/') url.push_back('/');
    while (!folder.empty() && folder.front() == '/') folder.remove_prefix(1);
    url.append(folder);
    if (!url.empty() && url.back() != '/') url.push_back('/');
    return url;
}

// The path is taken by value so that the coroutine owns it across its waits; a reference could
// outlive the caller's string.
eng::Sequence DatabaseManager::Init(std::string filePath) {
    gyroId = BuildGyroIdPool(lastGyroId);
    initError.clear();
    co_await eng::NextFixedStep{};

    dbs.clear();
    const std::string folder = filePath.empty() ? "/DB/" : filePath;
    DBPath = FolderUrl(dataLocation, folder);
    auto indexReq = Request(DBPath + "dbs.txt");
    while (indexReq && !indexReq->isDone()) co_await eng::NextFrame{};

    dbs = ParseIndex(Body(indexReq));
    const std::size_t total = dbs.size();
    int counter = 0;
    std::vector<std::string> typeNames;
    // The loop runs over a copy of the names and finds each entry again, because dbs is a public
    // member that can change while this sequence is suspended. Iterators held across a wait could
    // dangle.
    for (const auto& [type, file] : dbs) typeNames.push_back(type);

    for (const std::string& type : typeNames) {
        auto entry = std::find_if(dbs.begin(), dbs.end(), [&](const auto& e) { return e.first == type; });
        if (entry == dbs.end() || entry->second.empty()) continue;
        const std::string file = entry->second;
        if (!CheckFileName(type, file)) co_return;
        auto req = Request(DBPath + file);
        while (req && !req->isDone()) co_await eng::NextFrame{};
        // The string from Body is a temporary that lasts until TakeTable returns, which is as long
        // as its string_view parameter is used.
        if (!TakeTable(type, file, Body(req), ++counter, total)) co_return;
        co_await eng::NextFixedStep{};
    }
}

bool DatabaseManager::LoadNow(const std::string& filePath) {
    gyroId = BuildGyroIdPool(lastGyroId);
    initError.clear();
    dbs.clear();
    DBPath = FolderUrl(dataLocation, filePath.empty() ? "/DB/" : filePath);
    auto read = [](const std::string& url) {
        // A failed read is only logged here; for a table file, the parse in StoreTable decides
        // whether loading stops.
        eng::FileReadResult r = eng::ReadFileSync(url);
        if (!r.ok()) Tarvo::LogWarning(fmt::format("DatabaseManager: cannot read {}: {}", url, r.error));
        return std::move(r.text);
    };
    dbs = ParseIndex(read(DBPath + "dbs.txt"));
    const std::size_t total = dbs.size();
    int counter = 0;
    const Index index = dbs;  // a type named twice was merged by ParseIndex: one entry each
    for (const auto& [type, file] : index) {
        if (file.empty()) continue;
        // The name is tested before the read in the same expression, so a refused name never
        // reaches ReadFileSync.
        if (!CheckFileName(type, file) || !TakeTable(type, file, read(DBPath + file), ++counter, total)) return false;
    }
    return true;
}

bool DatabaseManager::CheckFileName(const std::string& type, const std::string& file) {
    if (IsPlainFileName(file)) return true;
    initError = fmt::format("{}dbs.txt: the entry \"{}\" of {} leaves the data folder; refused", DBPath, file, type);
    Tarvo::LogError("DatabaseManager: " + initError);
    return false;
}

bool DatabaseManager::TakeTable(const std::string& type, const std::string& file, std::string_view text, int counter,
                                std::size_t total) {
    std::string error;
    if (!StoreTable(type, text, error)) {
        // Tables read so far keep their new contents, the rest their old ones.
        initError = fmt::format("{}{}: {}", DBPath, file, error);
        Tarvo::LogError("DatabaseManager: table file " + initError);
        return false;
    }
    if (InitProgress.HasSubscribers()) {
        // Single precision, truncated: 1 of 3 gives 33.
        float p = static_cast<float>(counter) / static_cast<float>(total) * 100.0f;
        InitProgress.Raise(static_cast<int>(p));
    }
    return true;
}

bool DatabaseManager::StoreTable(const std::string& typeName, std::string_view text, std::string& error) {
    // Type names must match exactly, case included. A new table needs its own line in this chain;
    // otherwise its file ends at the warning below and loading goes on.
    if (typeName == "B_Stages") return ReadTable(text, stages, error);
    if (typeName == "B_GyroHeaders") return ReadTable(text, gyroHeaders, error);
    if (typeName == "B_GyroDetails") {
        if (!ReadTable(text, gyroDetails, error)) return false;
        // Models are composed only at this point, so B_GyroHeaders and B_Ranks must come before
        // B_GyroDetails in dbs.txt. Header or rank rows stored later do not reach pGyros until the
        // details are stored again.
        ComposeGyros();
        return true;
    }
    if (typeName == "B_GyroEvos") return ReadTable(text, gyroEvos, error);
    if (typeName == "B_Ranks") return ReadTable(text, ranks, error);
    if (typeName == "B_Targets") return ReadTable(text, targets, error);
    if (typeName == "B_UIs") return ReadTable(text, uis, error);
    if (typeName == "B_Achievements") return ReadTable(text, achievements, error);
    if (typeName == "B_DailyQuests") return ReadTable(text, dailyQuests, error);
    if (typeName == "B_DailyLogins") return ReadTable(text, dailyLogins, error);
    if (typeName == "B_Players") return ReadTable(text, players, error);
    Tarvo::LogWarning("DatabaseManager: no table of type '" + typeName + "'; its file is ignored");
    return true;
}

void DatabaseManager::ComposeGyros() {
    // The models are built aside and moved in as a whole. An empty details table still sets
    // pGyros, to an empty list, which the getters below tell apart from "not composed".
    std::vector<P_Gyro> models;
    models.reserve(gyroDetails.Collections().size());
    for (const auto& row : gyroDetails.Collections()) {
        P_Gyro g;
        g.id = row.ID();
        // Header and rank are copied into the model, so it keeps no pointers into tables that a
        // later load replaces. An id without a row leaves the optional empty.
        if (const auto* h = gyroHeaders.GetByID(row.HeaderID())) g.header = *h;
        if (const auto* r = ranks.GetByID(row.Rank())) g.rank = *r;
        g.price = row.Price();
        models.push_back(std::move(g));
    }
    pGyros = std::move(models);
}

std::optional<P_Gyro> DatabaseManager::GetPGyroByID(std::string_view id) const {
    if (!pGyros) return std::nullopt;
    for (const auto& g : *pGyros)
        if (g.id == id) return P_Gyro::FromJson(nlohmann::json::parse(g.ToString()));  // through JSON: a deep copy
    return std::nullopt;
}

std::optional<B_GyroEvo> DatabaseManager::GetBGyroEvoByKiloID(std::string_view id) const {
    if (!pGyros) return std::nullopt;
    for (const auto& evo : gyroEvos.Collections())
        if (evo.KiloID() == id) return evo;
    return std::nullopt;
}
