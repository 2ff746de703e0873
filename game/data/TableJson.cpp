/*
 * Turns table text into typed field values in two layers: ReadTableRows parses the JSON and walks
 * the "c" array, and the row callback pulls its fields through a RowReader. A wrong value throws
 * TableShapeError from Fail, which unwinds out of the callback and becomes the error text, ending
 * the walk at the first bad row. Rows before it have already been handed over, so the caller must
 * discard them, as ParseTableRows does with its local vector.
 */
#include "game/data/TableJson.h"
#include "game/data/TableParse.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

const nlohmann::json* RowReader::Find(const char* key) const {
    auto it = row_.find(key);
    return it == row_.end() ? nullptr : &*it;
}

// For the third row and key "e" the message starts "c[2].e is not", as the index counts from zero.
void RowReader::Fail(const char* key, const char* expected) const {
    throw TableShapeError(path_ + "." + key + " is not " + expected);
}

void RowReader::Int(const char* key, int32_t& out) const {
    const auto* v = Find(key);
    if (!v) return;
    // The parser stores non-negative integers as unsigned, so they are compared with the int32
    // maximum here: 3000000000 is refused. A value written 5.0 is a float and fails in the last
    // branch.
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Fail(key, "a 32-bit integer");
        out = static_cast<int32_t>(u);
    } else if (v->is_number_integer()) {
        auto i = v->get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            Fail(key, "a 32-bit integer");
        out = static_cast<int32_t>(i);
    } else {
        Fail(key, "an integer");
    }
}

void RowReader::Float(const char* key, float& out) const {
    const auto* v = Find(key);
    if (!v) return;
    if (!v->is_number()) Fail(key, "a number");
    double d = v->get<double>();
    // Tested after narrowing, because 1e39 is finite as a double but not as a float.
    if (!std::isfinite(static_cast<float>(d))) Fail(key, "a finite single-precision number");
    out = static_cast<float>(d);
}

void RowReader::Text(const char* key, std::string& out) const {
    const auto* v = Find(key);
    if (!v) return;
    if (!v->is_string()) Fail(key, "a text");
    out = v->get<std::string>();
}

bool ReadTableRows(std::string_view text, const std::function<void(std::size_t count)>& begin,
                   const std::function<void(const RowReader& row)>& readRow, std::string& error) {
    if (IsBlank(text)) return true;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = "not JSON at byte " + std::to_string(e.byte) + ": " + e.what();
        return false;
    } catch (const nlohmann::json::out_of_range& e) {  // a number too large for a double
        error = std::string("not JSON: ") + e.what();
        return false;
    }
    if (!doc.is_object()) {
        error = "not a table object {\"c\": [...]} at byte 1";
        return false;
    }
    auto it = doc.find("c");
    if (it == doc.end() || it->is_null()) return true;  // a table without a rows array has no rows
    if (!it->is_array()) {
        error = "\"c\" is not an array";
        return false;
    }
    try {
        begin(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& el = (*it)[i];
            std::string path = "c[" + std::to_string(i) + "]";
            if (!el.is_object()) throw TableShapeError(path + " is not an object");
            // The reader refers into doc, so the callback must not keep it after returning.
            readRow(RowReader(el, path));
        }
    } catch (const TableShapeError& e) {
        error = e.what();
        return false;
    }
    return true;
}
