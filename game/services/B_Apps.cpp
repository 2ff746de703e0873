/*
 * Parses the cross-promotion list from its JSON text into B_App rows. FromJson checks the outer
 * shape, then has ReadPlatform and ReadString fill each row; a value of the wrong type refuses the
 * whole text, while a row with an unusable address is merely left out. Rows gather in a local list
 * that replaces the caller's at the very end, so a refusal part way through changes nothing but
 * `error`.
 */
#include "game/services/B_Apps.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/app/Platform.h"
#include "game/core/Tarvo.h"

namespace {

using nlohmann::json;

// An absent key and a null both succeed and leave `out` as it was, so the field keeps its default;
// only a present value of another type fails.
bool ReadString(const json& row, const char* key, std::string& out, std::string& error) {
    auto it = row.find(key);
    if (it == row.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadPlatform(const json& row, int32_t& out, std::string& error) {
    auto it = row.find("Platform");
    if (it == row.end() || it->is_null()) return true;
    // The range is checked on the 64-bit value before narrowing: 2147483648 is refused instead of
    // wrapping to a negative number. A number written as 1.0 is refused too, because the parser
    // stores it as floating point.
    if (!it->is_number_integer() || it->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        it->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
        error = "\"Platform\" is not a 32-bit integer";
        return false;
    }
    out = static_cast<int32_t>(it->get<int64_t>());
    return true;
}

}  // namespace

bool B_Apps::FromJson(std::string_view text, B_Apps& out, std::string& error) {
    // The third argument turns parse exceptions off: a syntax error yields a discarded value,
    // which the next test picks up.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto list = root.find("apps");
    if (list == root.end() || !list->is_array()) {
        error = "\"apps\" is not an array";
        return false;
    }
    B_Apps read;
    int dropped = 0;
    for (const json& row : *list) {
        if (!row.is_object()) {
            error = "an entry of \"apps\" is not an object";
            return false;
        }
        B_App app;
        // The chain stops at the first field that fails, so `error` describes that field and is
        // not overwritten by a later one.
        if (!ReadPlatform(row, app.platform, error) || !ReadString(row, "Package", app.package, error) ||
            !ReadString(row, "Title", app.title, error) || !ReadString(row, "Description", app.description, error) ||
            !ReadString(row, "URL", app.url, error) || !ReadString(row, "VideoURL", app.videoURL, error))
            return false;
        // An entry is only ever shown to be opened: one whose address is not a web page (or whose
        // video is not on the web) is of no use and never reaches the list.
        if (!eng::IsWebUrl(app.url) || (!app.videoURL.empty() && !eng::IsWebUrl(app.videoURL))) {
            ++dropped;
            continue;
        }
        read.apps.push_back(std::move(app));
    }
    // Logged once per list with the count, not once per row, and the list still counts as read
    // even if no row is left.
    if (dropped > 0)
        Tarvo::LogWarning("Cross-promotion: " + std::to_string(dropped) + " entr" + (dropped == 1 ? "y" : "ies") +
                          " without an http or https address dropped");
    out = std::move(read);
    return true;
}
